#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/bios_clock.h"
#include "platform/named_semaphores.h"
#include "platform/session.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::scoped_env;
using testing::temp_dir;

// Lists the names in a directory that do not start with a dot; lock files start with "sem-", so
// none is hidden. A directory that cannot be opened gives an empty list, the same as an empty one.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') {
                names.push_back(e->d_name);
            }
        }
        closedir(d);
    }
    return names;
}

// Every test closes every handle it opened: no lock file may be left.
class semaphores : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(entries(dir / "locks/server"), std::vector<std::string>{}); }

    temp_dir dir;
    scoped_env where{"TOV_SEMAPHORES", dir / "locks/server"};
};

// The lock file stays while any handle has it open, holding or waiting, and
// goes with the last one (the fixture sees the directory empty at the end).
TEST_F(semaphores, OneHolderAtATime) {
    const auto lock_files = [&] { return entries(dir / "locks/server").size(); };
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    ASSERT_EQ(named_semaphore_open("SYS:ADMIN\\CLASSIDS.TOV", 1, &a), 0);
    // The same file named in other letter case is the same semaphore.
    ASSERT_EQ(named_semaphore_open("sys:admin\\classids.tov", 1, &b), 0);
    EXPECT_EQ(lock_files(), 1u);
    EXPECT_EQ(named_semaphore_wait(a, 0), 0);
    EXPECT_NE(named_semaphore_wait(b, 0), 0);
    EXPECT_NE(named_semaphore_wait(b, 2), 0);
    EXPECT_EQ(named_semaphore_signal(a), 0);
    EXPECT_EQ(named_semaphore_wait(b, 0), 0);
    EXPECT_NE(named_semaphore_wait(a, 0), 0);
    EXPECT_EQ(named_semaphore_close(b), 0);  // closing gives the hold back
    EXPECT_EQ(lock_files(), 1u);  // a still waits on it
    EXPECT_EQ(named_semaphore_wait(a, 0), 0);
    EXPECT_EQ(named_semaphore_signal(a), 0);
    EXPECT_EQ(lock_files(), 1u);  // released, but still open
    EXPECT_EQ(named_semaphore_close(a), 0);
    EXPECT_EQ(lock_files(), 0u);
    // Opened again, it is made anew.
    ASSERT_EQ(named_semaphore_open("SYS:ADMIN\\CLASSIDS.TOV", 1, &a), 0);
    EXPECT_EQ(named_semaphore_wait(a, 0), 0);
    EXPECT_EQ(lock_files(), 1u);
    EXPECT_EQ(named_semaphore_close(a), 0);
}

TEST_F(semaphores, SignalAfterAFailedWaitLetsNoOneIn) {
    std::uint32_t holder = 0;
    std::uint32_t late = 0;
    std::uint32_t third = 0;
    ASSERT_EQ(named_semaphore_open("JONES___.__@", 1, &holder), 0);
    ASSERT_EQ(named_semaphore_open("JONES___.__@", 1, &late), 0);
    ASSERT_EQ(named_semaphore_open("JONES___.__@", 1, &third), 0);
    ASSERT_EQ(named_semaphore_wait(holder, 0), 0);
    EXPECT_NE(named_semaphore_wait(late, 0), 0);
    // The late handle holds no slot, so its signal succeeds without unlocking anything, and the
    // third handle still finds the slot taken.
    EXPECT_EQ(named_semaphore_signal(late), 0);
    EXPECT_NE(named_semaphore_wait(third, 0), 0);
    // A holder waiting again does not get it twice.
    EXPECT_NE(named_semaphore_wait(holder, 1), 0);
    for (std::uint32_t h : {holder, late, third}) {
        named_semaphore_close(h);
    }
}

// The pipes fix the order: the child takes the semaphore and writes its byte, the parent tries and
// fails, and only then is the child told to let go.
TEST_F(semaphores, HoldersInOtherProcessesCount) {
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened after the fork, so the child locks through a file description of its own; one
        // inherited from the parent would share its lock.
        std::uint32_t h = 0;
        char c = named_semaphore_open("T:\\CLASSES\\JONES\\JONES___.__#", 1, &h) == 0 &&
                         named_semaphore_wait(h, 0) == 0
                     ? 'y'
                     : 'n';
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) {
            _exit(2);
        }
        named_semaphore_signal(h);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    std::uint32_t h = 0;
    ASSERT_EQ(named_semaphore_open("T:\\CLASSES\\JONES\\JONES___.__#", 1, &h), 0);
    EXPECT_NE(named_semaphore_wait(h, 1), 0);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    // Waiting for the child's end first makes sure that its hold is gone, so the single try below
    // cannot come too early.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(named_semaphore_wait(h, 0), 0);
    named_semaphore_close(h);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) {
        close(fd);
    }
}

// A scripted run's clock is virtual, but waiting for a semaphore that
// another process holds takes real time: the wait polls until its time-out.
TEST_F(semaphores, WaitsInScriptedRunsAreRealTime) {
    const char* name = "T:\\CLASSES\\JONES\\JONES___.__#";
    std::uint32_t held = 0;
    ASSERT_EQ(named_semaphore_open(name, 1, &held), 0);
    ASSERT_EQ(named_semaphore_wait(held, 0), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The environment and the session change in the child alone; the parent's test run keeps
        // its own.
        setenv("TOV_KEYS", "", 1);
        unsetenv("TOV_SCREEN");
        session_start("semtest", false);
        std::uint32_t h = 0;
        if (named_semaphore_open(name, 1, &h) != 0) {
            _exit(2);
        }
        std::uint32_t virtual_before = clock_ticks();
        auto start = std::chrono::steady_clock::now();
        // A tick is 65536 / 1193180 seconds, so 9 ticks are about 494 ms; the lower bound below, 8
        // ticks, comes to 439 ms in whole milliseconds.
        int rc = named_semaphore_wait(h, 9);  // about half a second
        auto waited = std::chrono::steady_clock::now() - start;
        if (rc != semaphore_timed_out) {
            _exit(3);
        }
        // The time-out is counted in whole ticks of the clock: at least 8.
        if (waited < std::chrono::milliseconds(8 * 1000 * 65536 / 1193180)) {
            _exit(4);
        }
        // Polling must not advance the virtual clock, or a scripted run would depend on how long
        // another process held the semaphore.
        _exit(clock_ticks() == virtual_before ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 3: not timed out; 4: shorter than the time-out; 5: the virtual clock moved.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    named_semaphore_close(held);
}

TEST_F(semaphores, NamesBecomeFilesInsideTheDirectory) {
    const char* names[] = {"..", "../../escape", "SYS:ADMIN\\CLASSIDS.TOV", "/etc/passwd", "a b"};
    std::vector<std::uint32_t> handles;
    for (const char* name : names) {
        std::uint32_t h = 0;
        ASSERT_EQ(named_semaphore_open(name, 1, &h), 0) << name;
        handles.push_back(h);
    }
    // One file per name shows that the escaped names stay distinct: ".." becomes "sem-..", and "a
    // b" becomes "sem-A%20B".
    EXPECT_EQ(entries(dir / "locks/server").size(), std::size(names));
    EXPECT_EQ(entries(dir / "locks"), std::vector<std::string>{"server"});
    // Taken as a raw path, "../../escape" would land at this level, two above the lock directory.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"locks"});
    for (std::uint32_t h : handles) {
        named_semaphore_close(h);
    }
}

// The directory is made at the first semaphore, and again when it was
// removed meanwhile (a cleared temporary directory).
TEST_F(semaphores, DirectoryRemovedMeanwhileIsMadeAgain) {
    for (int round = 0; round < 2; ++round) {
        // Removes nothing in the first round; in the second it takes away the tree just made, so
        // opening meets ENOENT again and has to rebuild both levels.
        std::filesystem::remove_all(dir / "locks");
        std::uint32_t h = 0;
        ASSERT_EQ(named_semaphore_open("X", 1, &h), 0) << round;
        EXPECT_EQ(named_semaphore_wait(h, 0), 0);
        EXPECT_EQ(entries(dir / "locks/server").size(), 1u);
        named_semaphore_close(h);
    }
}

// Two processes take turns a thousand times each, every turn opening and
// closing its handle, so that lock files are removed and made anew all the
// while: never are both inside, and the lock file is there, one file, all
// the time a turn lasts.
struct turn_record {
    std::atomic<int> inside;
    int counter;      // read and written back under the lock only
    int both_inside;  // turns that found the other inside
    int file_missing;  // turns whose lock file the path did not name
    ino_t last_file;
    int new_files;  // turns on another lock file than the turn before
};

void take_turns(turn_record* record, const std::string& lock_file, int turns) {
    while (turns > 0) {
        std::uint32_t h = 0;
        if (named_semaphore_open("T:\\CLASSES\\JONES\\JONES___.__#", 1, &h) != 0) {
            _exit(2);
        }
        if (named_semaphore_wait(h, 0) == 0) {
            if (record->inside.exchange(1) != 0) {
                ++record->both_inside;
            }
            struct stat st {};
            if (stat(lock_file.c_str(), &st) != 0) {
                ++record->file_missing;
            } else if (st.st_ino != record->last_file) {
                record->last_file = st.st_ino;
                ++record->new_files;
            }
            const int seen = record->counter;
            sched_yield();  // the other's chance to come in, if the lock let it
            record->counter = seen + 1;
            record->inside.store(0);
            named_semaphore_signal(h);
            --turns;
        }
        named_semaphore_close(h);
    }
}

TEST_F(semaphores, TwoProcessesTakeTurnsWhileLockFilesAreRemoved) {
    constexpr int turns = 1000;
    void* shared = mmap(nullptr, sizeof(turn_record), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* record = new (shared) turn_record{};
    const std::string lock_file = dir / "locks/server/sem-T%3A%5CCLASSES%5CJONES%5CJONES___.__%23";
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            take_turns(record, lock_file, turns);
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(record->counter, 2 * turns);
    EXPECT_EQ(record->both_inside, 0);
    EXPECT_EQ(record->file_missing, 0);
    EXPECT_GT(record->new_files, 1);  // files were removed while the turns went on
    munmap(shared, sizeof(turn_record));
}

TEST_F(semaphores, BadArgumentsFail) {
    std::uint32_t h = 0;
    EXPECT_NE(named_semaphore_open("", 1, &h), 0);
    // One byte over the limit of 127.
    EXPECT_NE(named_semaphore_open(std::string(128, 'x').c_str(), 1, &h), 0);
    EXPECT_NE(named_semaphore_open("X", 0, &h), 0);
    EXPECT_NE(named_semaphore_wait(12345, 0), 0);
    // Handles are table positions plus one, so 0 is never given out.
    EXPECT_NE(named_semaphore_signal(0), 0);
    EXPECT_NE(named_semaphore_close(12345), 0);
    {
        // /dev/null is not a directory, so the lock file cannot be opened and no directory can be
        // made below it.
        scoped_env blocked("TOV_SEMAPHORES", "/dev/null/locks");
        EXPECT_NE(named_semaphore_open("X", 1, &h), 0);
    }
}

}  // namespace
}  // namespace platform
