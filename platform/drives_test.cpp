#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::make_dirs;
using testing::scoped_env;
using testing::temp_dir;
using testing::write_file;

// A server tree mapped as T: (and its CLASSES directory as SYS:, a longer
// mapping inside it), a home directory as H:, the working directory inside
// T:\CLASSES\Jones.
class drives : public ::testing::Test {
protected:
    void SetUp() override {
        make_dirs(dir / "server/CLASSES/Jones/Math1");
        make_dirs(dir / "home");
        make_dirs(dir / "elsewhere");
        write_file(dir / "server/CLASSES/Jones/Math1/Math1.ITM", "x");
        write_file(dir / "server/README", "x");
        env.push_back(std::make_unique<scoped_env>("TOV_DRIVE_T", dir / "server"));
        env.push_back(std::make_unique<scoped_env>("TOV_DRIVE_H", dir / "home/"));
        ASSERT_EQ(chdir((dir / "server/CLASSES/Jones").c_str()), 0);
    }

    temp_dir dir;
    std::vector<std::unique_ptr<scoped_env>> env;
};

TEST_F(drives, ResolvesDosPathsCaseBlind) {
    const std::string root = dir.path();
    struct {
        std::string dos;
        int code;
        std::string native;
    } cases[] = {
        {"T:\\CLASSES\\x", dos_ok, root + "/server/CLASSES/x"},
        {"t:\\classes\\JONES\\math1\\MATH1.itm", dos_ok,
         root + "/server/CLASSES/Jones/Math1/Math1.ITM"},
        {"T:/classes/jones/Math1/", dos_ok, root + "/server/CLASSES/Jones/Math1"},
        // A drive's current directory is the working directory when it lies
        // inside the drive, the drive's directory otherwise.
        {"t:rel", dos_ok, root + "/server/CLASSES/Jones/rel"},
        {"T:MATH1\\new.txt", dos_ok, root + "/server/CLASSES/Jones/Math1/new.txt"},
        {"H:rel", dos_ok, root + "/home/rel"},
        {"h:", dos_ok, root + "/home"},
        {"\\readme", dos_ok, root + "/server/README"},
        {"\\CLASSES\\..\\README", dos_ok, root + "/server/README"},
        {"math1\\.\\math1.itm", dos_ok, root + "/server/CLASSES/Jones/Math1/Math1.ITM"},
        {"", dos_ok, root + "/server/CLASSES/Jones"},
        {root + "/server/readme", dos_ok, root + "/server/README"},
        {"Q:\\x", dos_invalid_drive, ""},
        {":x", dos_invalid_drive, ""},
        {"T:\\NOPE\\x", dos_path_not_found, ""},
        {"T:\\README\\x", dos_path_not_found, ""},
        {"nope\\x", dos_path_not_found, ""},
    };
    for (const auto& c : cases) {
        std::string native;
        EXPECT_EQ(resolve_path(c.dos, &native), c.code) << c.dos;
        if (c.code == dos_ok) {
            EXPECT_EQ(native, c.native) << c.dos;
        }
    }
}

TEST_F(drives, CurrentDriveIsTheLongestMappingHoldingTheWorkingDirectory) {
    scoped_env sys("TOV_DRIVE_SYS", dir / "server/CLASSES");
    std::string native;
    ASSERT_EQ(resolve_path("\\x", &native), dos_ok);
    EXPECT_EQ(native, dir / "server/CLASSES/x");

    ASSERT_EQ(chdir((dir / "elsewhere").c_str()), 0);
    ASSERT_EQ(resolve_path("\\tmp", &native), dos_ok);
    EXPECT_EQ(native, "/tmp");
    // Outside T:, a relative rest is taken from T:'s own directory.
    ASSERT_EQ(resolve_path("T:readme", &native), dos_ok);
    EXPECT_EQ(native, dir / "server/README");
}

TEST_F(drives, EmptyMappingIsNoDrive) {
    scoped_env empty("TOV_DRIVE_E", "");
    std::string native;
    EXPECT_EQ(resolve_path("E:\\x", &native), dos_invalid_drive);
}

// A drive's directory is worked out once per mapping, yet a mapping that
// changes, or that names a directory only later, is followed.
TEST_F(drives, MappingIsFollowedWhenItChangesOrItsDirectoryComes) {
    const std::string root = dir.path();
    std::string native;
    scoped_env n("TOV_DRIVE_N", dir / "link");
    EXPECT_EQ(resolve_path("N:\\readme", &native), dos_path_not_found);
    ASSERT_EQ(symlink((root + "/server").c_str(), (root + "/link").c_str()), 0);
    ASSERT_EQ(resolve_path("N:\\readme", &native), dos_ok);
    EXPECT_EQ(native, root + "/server/README");
    setenv("TOV_DRIVE_N", (root + "/home").c_str(), 1);
    ASSERT_EQ(resolve_path("N:\\readme", &native), dos_ok);
    EXPECT_EQ(native, root + "/home/readme");
}

// Runs a change to the tree in another process, as a student's run or a
// second workstation would make it.
void in_another_process(void (*change)(const std::string& dir), const std::string& dir) {
    const pid_t child = fork();
    if (child == 0) {
        change(dir);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A name missing from a directory is looked for again at every resolution:
// what other processes create, rename or delete there meanwhile is seen at
// once, also after the directory was read for an earlier miss, and also by a
// forked child beside its parent.
// `dos` names the native directory `math` from the working directory.
void sees_changes_by_other_processes(const std::string& dos, const std::string& math) {
    std::string native;
    auto resolved = [&](const std::string& name) {
        EXPECT_EQ(resolve_path(dos + "\\" + name, &native), dos_ok) << name;
        return native;
    };
    EXPECT_EQ(resolved("notes.txt"), math + "/notes.txt");

    in_another_process([](const std::string& d) { write_file(d + "/NOTES.TXT", "x"); }, math);
    EXPECT_EQ(resolved("notes.txt"), math + "/NOTES.TXT");
    // Of several spellings, the first in byte order.
    in_another_process([](const std::string& d) { write_file(d + "/Notes.txt", "x"); }, math);
    EXPECT_EQ(resolved("notes.TXT"), math + "/NOTES.TXT");
    in_another_process([](const std::string& d) { rename((d + "/NOTES.TXT").c_str(), (d + "/old").c_str()); },
                       math);
    EXPECT_EQ(resolved("notes.TXT"), math + "/Notes.txt");

    // A forked child looks up names on its own; the parent still sees what
    // happens after.
    in_another_process([](const std::string& d) {
        std::string n;
        if (resolve_path(d + "/NOTES.txt", &n) != dos_ok || n != d + "/Notes.txt") _exit(1);
        unlink((d + "/Notes.txt").c_str());
        if (resolve_path(d + "/NOTES.txt", &n) != dos_ok || n != d + "/NOTES.txt") _exit(1);
    }, math);
    EXPECT_EQ(resolved("notes.txt"), math + "/notes.txt");
    in_another_process([](const std::string& d) { write_file(d + "/notes.TXT", "x"); }, math);
    EXPECT_EQ(resolved("NOTES.txt"), math + "/notes.TXT");

    // A directory put in the place of another under the same name.
    in_another_process([](const std::string& d) {
        rename(d.c_str(), (d + "-old").c_str());
        make_dirs(d);
        write_file(d + "/Notes.Txt", "x");
    }, math);
    EXPECT_EQ(resolved("notes.txt"), math + "/Notes.Txt");
}

// The same whether the directory is read at each miss (a program's first
// misses) or its names are kept (after many misses in a large directory).
TEST_F(drives, MissingNameSeesChangesByOtherProcesses) {
    sees_changes_by_other_processes("math1", dir / "server/CLASSES/Jones/Math1");
    const std::string large = dir / "large";
    make_dirs(large);
    for (int i = 0; i < 1000; ++i) write_file(large + "/F" + std::to_string(i), "");
    std::string native;
    for (int i = 0; i < 40; ++i) ASSERT_EQ(resolve_path(large + "/missing", &native), dos_ok);
    make_dirs(dir / "server/CLASSES/Jones/Math2");
    sees_changes_by_other_processes("MATH2", dir / "server/CLASSES/Jones/Math2");
}

}  // namespace
}  // namespace platform
