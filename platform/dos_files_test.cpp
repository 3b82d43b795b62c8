/*
 * Checks the DOS file layer against real files in a temporary directory. Most tests prepare or
 * inspect the bytes through native paths (`dir / "NAME"`) and make the call under test with a
 * relative DOS name, so a translation error on one side shows up on the other. That needs
 * `temp_dir` to be constructed before the first DOS call, since the relative names resolve inside
 * it. The fault hook and the log it fills are state shared by the whole process, so the test that
 * installs the hook clears the log first and takes the hook out again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "platform/dos_files.h"
#include "platform/dos_internal.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::read_text;
using testing::temp_dir;
using testing::write_file;

// Reads until a call delivers no bytes, which in text mode means either the end of the file or a
// Ctrl-Z. `piece` sets the size of each request, so callers can move the points where one read
// ends and the next begins.
std::string read_all(int handle, std::size_t piece) {
    std::string out;
    std::vector<char> buffer(piece);
    for (;;) {
        // Reset on each round: a failed read only records a test failure, and a count left over
        // from the round before would keep the loop going.
        std::size_t got = 0;
        EXPECT_EQ(dos_read(handle, buffer.data(), piece, &got), dos_ok);
        if (got == 0) {
            return out;
        }
        out.append(buffer.data(), got);
    }
}

// Only a CR directly followed by LF is translated. In CR CR LF LF the first CR stays, the second
// merges with its LF and the last LF passes as it is, giving CR LF LF.
TEST(dos_text_mode, ReadingTurnsCrLfIntoLfAndStopsAtCtrlZ) {
    temp_dir dir;
    // The CR lands at offset 4095 and the LF at 4096, so the pair straddles a 4096-byte boundary.
    const std::string long_line(4095, 'x');  // puts a CR LF across the read-ahead
    struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\rb\r"},
        {"\r\r\n\n", "\r\n\n"},
        {"ab\x1A" "cd", "ab"},
        {"\x1A", ""},
        {long_line + "\r\ny", long_line + "\ny"},
    };
    for (const auto& c : cases) {
        write_file(dir / "F.TXT", c.bytes);
        // With a piece of 1 the two bytes of a CR LF must come back as one LF from a single call.
        // 8192 is more than the longest case (4098 bytes), so there one call can take the whole
        // file.
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{8192}}) {
            int h = 0;
            ASSERT_EQ(dos_open("f.txt", dos_read_only, true, &h), dos_ok);
            EXPECT_EQ(read_all(h, piece), c.text) << "piece " << piece;
            EXPECT_EQ(dos_close(h), dos_ok);
        }
        int h = 0;
        ASSERT_EQ(dos_open("F.TXT", dos_read_only, false, &h), dos_ok);
        EXPECT_EQ(read_all(h, 7), c.bytes) << "binary mode passes bytes unchanged";
        dos_close(h);
    }
}

TEST(dos_text_mode, WritingTurnsLfIntoCrLf) {
    temp_dir dir;
    int h = 0;
    ASSERT_EQ(dos_create("OUT.TXT", 0, true, &h), dos_ok);
    std::size_t written = 0;
    // The count reported is the caller's 6 bytes, not the 9 that reach the disk. A CR already
    // standing before an LF gets no special treatment, so CR LF is stored as CR CR LF.
    ASSERT_EQ(dos_write(h, "a\nb\r\n\n", 6, &written), dos_ok);
    EXPECT_EQ(written, 6u);
    dos_close(h);
    EXPECT_EQ(read_text(dir / "OUT.TXT"), "a\r\nb\r\r\n\r\n");

    ASSERT_EQ(dos_create("OUT.BIN", 0, false, &h), dos_ok);
    ASSERT_EQ(dos_write(h, "a\nb", 3, &written), dos_ok);
    dos_close(h);
    EXPECT_EQ(read_text(dir / "OUT.BIN"), "a\nb");
}

TEST(dos_text_mode, PositionIsTheCallersAfterReadAhead) {
    temp_dir dir;
    // Nine bytes: CR at offset 2, Ctrl-Z at 6, "ef" at 7 and 8. The literal is split because e and
    // f are hex digits and would otherwise be read as part of the \x escape.
    write_file(dir / "F.TXT", "ab\r\ncd\x1A" "ef");
    int h = 0;
    ASSERT_EQ(dos_open("F.TXT", dos_read_write, true, &h), dos_ok);
    char buffer[2];
    std::size_t got = 0;
    ASSERT_EQ(dos_read(h, buffer, 2, &got), dos_ok);
    long position = -1;
    ASSERT_EQ(dos_seek(h, 0, seek_cur, &position), dos_ok);
    EXPECT_EQ(position, 2);
    std::size_t written = 0;
    // Lands on offset 2 and overwrites the CR, not whatever follows the bytes read ahead. The LF
    // after it is now a lone one and reads back unchanged.
    ASSERT_EQ(dos_write(h, "X", 1, &written), dos_ok);
    // After a Ctrl-Z, reads give nothing until the file is repositioned.
    ASSERT_EQ(dos_seek(h, 0, seek_set, nullptr), dos_ok);
    EXPECT_EQ(read_all(h, 100), "abX\ncd");
    EXPECT_EQ(read_all(h, 100), "");
    // 9 - 2 = 7, the byte just past the Ctrl-Z, so the text behind the mark can be read once the
    // position is moved there.
    ASSERT_EQ(dos_seek(h, -2, seek_end, nullptr), dos_ok);
    EXPECT_EQ(read_all(h, 100), "ef");
    dos_close(h);
    EXPECT_EQ(read_text(dir / "F.TXT"), "abX\ncd\x1A" "ef");
}

TEST(dos_files, HandlesStartAtFiveAndRunOut) {
    temp_dir dir;
    write_file(dir / "A", "");
    std::vector<int> handles;
    int rc = dos_ok;
    // The bound of 1000 ends the loop even if opening never fails; the expected end is the first
    // error, which adds no handle to the list.
    for (int i = 0; i < 1000 && rc == dos_ok; ++i) {
        int h = -1;
        rc = dos_open("A", dos_read_only, false, &h);
        if (rc == dos_ok) {
            EXPECT_GE(h, 5);
            handles.push_back(h);
        }
    }
    EXPECT_EQ(rc, dos_too_many_open_files);
    ASSERT_FALSE(handles.empty());
    EXPECT_EQ(handles.front(), 5);
    for (int h : handles) {
        EXPECT_EQ(dos_close(h), dos_ok);
    }
    EXPECT_EQ(dos_close(handles.front()), dos_invalid_handle);
    std::size_t got = 0;
    char c;
    // Every handle opened above is closed by now, so 99 is invalid whether or not it was among
    // them.
    EXPECT_EQ(dos_read(99, &c, 1, &got), dos_invalid_handle);
}

TEST(dos_files, ErrorsAreDosCodes) {
    temp_dir dir;
    testing::make_dirs(dir / "SUB");
    write_file(dir / "RO.TXT", "x");
    write_file(dir / "RW.TXT", "x");
    // The read-only state is set through the native mode bits here, so the cases below also show
    // that the DOS calls honour a mode they did not set themselves.
    chmod((dir / "RO.TXT").c_str(), 0444);
    int h = 0;
    // The calls run while the array is being initialised, from top to bottom, and the loop
    // afterwards only compares results. They can share `h` because every open and create among
    // them is expected to fail. Expected codes are written as numbers so that the values
    // themselves are pinned, not just the constant names.
    struct {
        const char* what;
        int code;
        int expected;
    } cases[] = {
        {"open missing", dos_open("MISSING.TXT", dos_read_only, false, &h), 2},
        {"open in missing directory", dos_open("NODIR\\A.TXT", dos_read_only, false, &h), 3},
        {"open read-only for writing", dos_open("ro.txt", dos_write_only, false, &h), 5},
        {"open read-only for read-write", dos_open("RO.TXT", dos_read_write, false, &h), 5},
        {"open directory", dos_open("sub", dos_read_only, false, &h), 5},
        {"open bad access", dos_open("RW.TXT", 7, false, &h), 12},
        {"open on unmapped drive", dos_open("Q:\\A", dos_read_only, false, &h), 15},
        {"create over read-only", dos_create("RO.TXT", 0, false, &h), 5},
        {"create over directory", dos_create("SUB", 0, false, &h), 5},
        {"create new over existing", dos_create_new("rw.txt", 0, false, &h), 5},
        {"create in missing directory", dos_create("NODIR\\A.TXT", 0, false, &h), 3},
        {"delete read-only", dos_delete("RO.TXT"), 5},
        {"delete missing", dos_delete("MISSING.TXT"), 2},
        {"delete directory", dos_delete("SUB"), 5},
        {"rename missing", dos_rename("MISSING.TXT", "X.TXT"), 2},
        {"rename over existing", dos_rename("RW.TXT", "ro.txt"), 5},
        {"make existing directory", dos_make_directory("sub"), 5},
        {"attributes of missing", dos_set_attributes("MISSING.TXT", 0), 2},
        {"directory attribute set", dos_set_attributes("RW.TXT", attr_directory), 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, c.expected) << c.what;
    }
    // A refused call must leave no trace: a create that truncated before checking would have
    // emptied RO.TXT, and a rename that went through would have replaced it with RW.TXT.
    EXPECT_EQ(read_text(dir / "RO.TXT"), "x");
    EXPECT_EQ(read_text(dir / "RW.TXT"), "x");
}

TEST(dos_files, SystemErrorsMapToDosCodes) {
    struct {
        int error_number;
        int code;
    } cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},  {ENFILE, 4},  {EACCES, 5},
        {EPERM, 5},  {EROFS, 19},  {ENXIO, 21}, {ENOMEDIUM, 21}, {EIO, 31},
    };
    // Calls the mapping directly, since errors such as a read-only file system or a missing medium
    // are hard to provoke with real files.
    for (const auto& c : cases) {
        EXPECT_EQ(detail::dos_error_from_errno(c.error_number), c.code) << c.error_number;
    }
}

TEST(dos_files, FullDiskIsAShortWriteWithoutCode) {
    int h = 0;
    // This Linux device opens normally but fails every write with "no space left", which gives a
    // full disk without filling one.
    ASSERT_EQ(dos_open("/dev/full", dos_write_only, true, &h), dos_ok);
    // Starts at a value the write cannot produce, so the 0 checked below must have been stored by
    // the call.
    std::size_t written = 99;
    EXPECT_EQ(dos_write(h, "abc\n", 4, &written), dos_ok);
    EXPECT_EQ(written, 0u);
    dos_close(h);
}

TEST(dos_files, RenameDeleteAndAttributes) {
    temp_dir dir;
    int h = 0;
    ASSERT_EQ(dos_create("new.tmp", 0, false, &h), dos_ok);
    dos_close(h);
    EXPECT_EQ(dos_rename("NEW.TMP", "Final.Sum"), dos_ok);
    // The new name is stored in the case given to the rename, while the lookups that follow find
    // it in any case.
    EXPECT_EQ(read_text(dir / "Final.Sum"), "");
    int attributes = -1;
    ASSERT_EQ(dos_get_attributes("FINAL.SUM", &attributes), dos_ok);
    EXPECT_EQ(attributes, 0);
    ASSERT_EQ(dos_set_attributes("final.sum", attr_read_only), dos_ok);
    ASSERT_EQ(dos_get_attributes("FINAL.SUM", &attributes), dos_ok);
    EXPECT_EQ(attributes, attr_read_only);
    // The read-only bit blocks deletion until it is cleared; the same delete succeeds two steps
    // later.
    EXPECT_EQ(dos_delete("FINAL.SUM"), dos_access_denied);
    ASSERT_EQ(dos_set_attributes("final.sum", 0), dos_ok);
    EXPECT_EQ(dos_delete("FINAL.SUM"), dos_ok);

    ASSERT_EQ(dos_make_directory("Classes"), dos_ok);
    ASSERT_EQ(dos_get_attributes("CLASSES", &attributes), dos_ok);
    EXPECT_EQ(attributes, attr_directory);
    bool same = false;
    ASSERT_EQ(dos_same_directory("classes", (dir / "Classes/.").c_str(), &same), dos_ok);
    EXPECT_TRUE(same);
    ASSERT_EQ(dos_same_directory("classes", "", &same), dos_ok);
    EXPECT_FALSE(same);
    EXPECT_EQ(dos_same_directory("classes", "nothere", &same), dos_path_not_found);

    // Created read-only: the handle still writes, later opens may not.
    ASSERT_EQ(dos_create("RO.DAT", attr_read_only, false, &h), dos_ok);
    std::size_t written = 0;
    EXPECT_EQ(dos_write(h, "ab", 2, &written), dos_ok);
    EXPECT_EQ(written, 2u);
    dos_close(h);
    EXPECT_EQ(dos_open("RO.DAT", dos_write_only, false, &h), dos_access_denied);
}

TEST(dos_files, ReplaceRenamesOverAnExistingFile) {
    temp_dir dir;
    write_file(dir / "MATH.SUM", "old");
    write_file(dir / "MATH.TMP", "new");
    // The refused rename must leave both files as they were, because the replace on the next line
    // uses the same pair.
    EXPECT_EQ(dos_rename("MATH.TMP", "MATH.SUM"), dos_access_denied);
    EXPECT_EQ(dos_replace("math.tmp", "Math.Sum"), dos_ok);
    EXPECT_EQ(read_text(dir / "MATH.SUM"), "new");
    EXPECT_NE(access((dir / "MATH.TMP").c_str(), F_OK), 0);
    write_file(dir / "READ.TMP", "first");
    EXPECT_EQ(dos_replace("READ.TMP", "READ.SUM"), dos_ok);  // no file to replace
    EXPECT_EQ(read_text(dir / "READ.SUM"), "first");
    EXPECT_EQ(dos_replace("NONE.TMP", "READ.SUM"), dos_file_not_found);
}

TEST(dos_files, PathWithinFollowsLinksAndDots) {
    temp_dir dir;
    ASSERT_EQ(mkdir((dir / "SRV").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((dir / "SRV/SUB").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((dir / "OUT").c_str(), 0777), 0);
    // AWAY is a link in the middle of a path and LINK, below, is one at its end. Both lie under
    // SRV by name but lead to OUT, so comparing path text alone would wrongly count them as
    // inside.
    ASSERT_EQ(symlink((dir / "OUT").c_str(), (dir / "SRV/AWAY").c_str()), 0);
    ASSERT_EQ(symlink((dir / "OUT/X").c_str(), (dir / "SRV/SUB/LINK").c_str()), 0);
    write_file(dir / "SRV/SUB/A.TXT", "a");
    write_file(dir / "OUT/X", "x");
    // Makes SYS: stand for the SRV directory.
    testing::scoped_env sys("TOV_DRIVE_SYS", (dir / "SRV").c_str());
    struct {
        const char* path;
        int rc;
        bool within;
    } cases[] = {
        {"SYS:\\SUB\\A.TXT", dos_ok, true},
        {"SYS:\\SUB\\NEW.TXT", dos_ok, true},  // not there yet, its directory is
        {"SYS:\\SUB\\..\\..\\OUT\\X", dos_ok, false},
        {"SYS:\\AWAY\\X", dos_ok, false},
        {"SYS:\\SUB\\LINK", dos_ok, false},
        {"SYS:\\", dos_ok, false},  // the directory itself is not inside it
        {"OUT\\X", dos_ok, false},
        {"SYS:\\NONE\\X", dos_path_not_found, false},
        {"Q:\\X", dos_invalid_drive, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves it unset fails the
        // check. This covers the error cases too, where false must be stored along with the code.
        bool within = !c.within;
        EXPECT_EQ(dos_path_within(c.path, "SYS:\\", &within), c.rc) << c.path;
        EXPECT_EQ(within, c.within) << c.path;
    }
}

TEST(dos_files, FileTimeIsTheModificationTimeInDosForm) {
    temp_dir dir;
    write_file(dir / "T.DAT", "12345");
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    // `tm_mon` counts from 0, so 11 is December and appears as month 12 in the packed date.
    tm.tm_mon = 11;
    tm.tm_mday = 22;
    tm.tm_hour = 14;
    tm.tm_min = 37;
    // An odd second shows the rounding: DOS keeps seconds / 2, so 59 is stored as 29 and would
    // read back as 58.
    tm.tm_sec = 59;
    // Lets `mktime` work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    timeval times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    ASSERT_EQ(utimes((dir / "T.DAT").c_str(), times), 0);
    int h = 0;
    ASSERT_EQ(dos_open("T.DAT", dos_read_only, false, &h), dos_ok);
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    ASSERT_EQ(dos_get_file_time(h, &date, &time), dos_ok);
    // 2026 - 1980 = 46, so the packed date is 23552 + 384 + 22 = 23958.
    EXPECT_EQ(date, (46 << 9) | (12 << 5) | 22);
    EXPECT_EQ(time, (14 << 11) | (37 << 5) | 29);
    long length = 0;
    ASSERT_EQ(dos_file_length(h, &length), dos_ok);
    EXPECT_EQ(length, 5);
    dos_close(h);
}

// The hook is a plain function pointer and cannot carry data of its own, so its log and the
// operation to fail are static members. Each call is logged before the verdict, so refused
// operations appear in the log as well.
struct hook_log {
    static inline std::vector<std::pair<file_op, std::string>> calls;
    static inline file_op fail_on = file_op::make_directory;
    static int hook(file_op op, const std::string& path) {
        calls.emplace_back(op, path);
        return op == fail_on ? dos_write_protected : dos_ok;
    }
};

TEST(dos_files, FaultHookSeesEveryChangeAndCanFailIt) {
    temp_dir dir;
    hook_log::calls.clear();
    hook_log::fail_on = file_op::rename;
    set_fault_hook(&hook_log::hook);
    int h = 0;
    ASSERT_EQ(dos_create("A.TMP", 0, false, &h), dos_ok);
    std::size_t written = 0;
    ASSERT_EQ(dos_write(h, "x", 1, &written), dos_ok);
    ASSERT_EQ(dos_start_commit(h), dos_ok);  // no change: the hook is not asked
    ASSERT_EQ(dos_commit(h), dos_ok);
    ASSERT_EQ(dos_close(h), dos_ok);
    ASSERT_EQ(dos_commit_file("a.tmp"), dos_ok);
    std::vector<int> codes;
    // The hook is asked about B.TMP although no such file exists. It lets the commit go on, and
    // the file-not-found code then comes from the commit itself, in the slot matching the path's
    // place in the list.
    dos_commit_files({"a.tmp", "B.TMP"}, &codes);
    EXPECT_EQ(codes, (std::vector<int>{dos_ok, dos_file_not_found}));
    // The refusal comes before anything changes, so A.TMP is still there to be opened and deleted
    // below.
    EXPECT_EQ(dos_rename("A.TMP", "A.SUM"), dos_write_protected);
    ASSERT_EQ(dos_open("A.TMP", dos_read_only, false, &h), dos_ok);
    ASSERT_EQ(dos_close(h), dos_ok);  // nothing written: the hook is not asked
    ASSERT_EQ(dos_delete("A.TMP"), dos_ok);
    set_fault_hook(nullptr);

    // The log holds the name as stored on disk, also for the calls made with "a.tmp": the case is
    // resolved before the hook is asked.
    const std::string path = dir / "A.TMP";
    // Of the four commits, the first comes from the open handle, the second from the single-file
    // call and the last two from the list, one per path. The second open and close leave no entry.
    std::vector<std::pair<file_op, std::string>> expected = {
        {file_op::create, path}, {file_op::write, path},  {file_op::commit, path},
        {file_op::close, path},  {file_op::commit, path}, {file_op::commit, path},
        {file_op::commit, dir / "B.TMP"},
        {file_op::rename, path}, {file_op::remove, path}};
    EXPECT_EQ(hook_log::calls, expected);
    EXPECT_EQ(read_text(dir / "A.SUM"), "");
}

}  // namespace
}  // namespace platform
