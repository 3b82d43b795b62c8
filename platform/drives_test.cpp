#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
}  // namespace platform
