// What a program that commits several files relies on: a file's stamp, one
// native spelling of a directory, and a full disk as the fault hook makes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos_files.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::temp_dir;

// A stamp must keep its serial when the file is rewritten in place and change it when another file
// takes over the name.
TEST(DosStamp, TellsAFileFromItsLaterSelfAndFromAnother) {
    temp_dir dir;
    testing::write_file(dir / "A.LOG", "abc");
    file_stamp first, by_handle, later, other;
    ASSERT_EQ(dos_file_stamp("a.log", &first), dos_ok);
    int h = -1;
    ASSERT_EQ(dos_open("A.LOG", dos_read_only, false, &h), dos_ok);
    ASSERT_EQ(dos_handle_stamp(h, &by_handle), dos_ok);
    dos_close(h);
    // The stamp must not depend on whether the file was reached by path or by open handle.
    EXPECT_EQ(by_handle, first);
    EXPECT_EQ(first.size, 3);
    testing::write_file(dir / "A.LOG", "abcdef");
    ASSERT_EQ(dos_file_stamp("A.LOG", &later), dos_ok);
    EXPECT_EQ(later.serial, first.serial);
    EXPECT_EQ(later.size, 6);
    // The content equals the first A.LOG, so size alone could not tell them apart; the serial has
    // to.
    testing::write_file(dir / "B.LOG", "abc");
    ASSERT_EQ(dos_rename("B.LOG", "C.LOG"), dos_ok);
    ASSERT_EQ(dos_replace("C.LOG", "A.LOG"), dos_ok);
    ASSERT_EQ(dos_file_stamp("A.LOG", &other), dos_ok);
    EXPECT_NE(other.serial, first.serial);
    EXPECT_EQ(dos_file_stamp("MISSING", &other), dos_file_not_found);
    EXPECT_EQ(dos_file_stamp(".", &other), dos_access_denied);
}

// Letter case, a trailing separator, "./", a symbolic link and ".." must all lead to the same
// native text, so that callers can compare directories as strings.
TEST(DosStamp, OneNativeSpellingOfADirectory) {
    temp_dir dir;
    ASSERT_EQ(dos_make_directory("Sums"), dos_ok);
    ASSERT_EQ(symlink((dir / "Sums").c_str(), (dir / "link").c_str()), 0);
    for (const char* spelling : {"Sums", "SUMS\\", "./sums/", "link", "Sums/../SUMS"}) {
        std::string native;
        ASSERT_EQ(dos_native_directory(spelling, &native), dos_ok) << spelling;
        EXPECT_EQ(native, dir / "Sums") << spelling;
    }
    std::string native;
    EXPECT_EQ(dos_native_directory("missing", &native), dos_path_not_found);
    EXPECT_EQ(dos_commit_directory("sums"), dos_ok);
}

// Fails writes alone; 0 lets other operations go ahead.
int fill_disk(file_op op, const std::string&) { return op == file_op::write ? fault_disk_full : 0; }

TEST(DosStamp, FullDiskFromTheFaultHookIsAShortWrite) {
    temp_dir dir;
    int h = -1;
    ASSERT_EQ(dos_create("F.TMP", 0, false, &h), dos_ok);
    // Set after the create, and taken away again before the close so that it does not reach later
    // tests.
    set_fault_hook(fill_disk);
    std::size_t written = 0;
    // A full disk is reported through the count, not the code: the call returns dos_ok with 4 of
    // the 8 bytes written, so a caller must compare the two.
    EXPECT_EQ(dos_write(h, "12345678", 8, &written), dos_ok);
    set_fault_hook(nullptr);
    dos_close(h);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(testing::read_file(dir / "F.TMP"), "1234");
}

}  // namespace
}  // namespace platform
