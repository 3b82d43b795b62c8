// A run is one transaction: whatever stops it (a kill at any file operation,
// a full disk at any write, a second run at the same time, a block appended
// to a log meanwhile), the files after a rerun are those of one clean run,
// byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "formats/commit_record.h"
#include "platform/dos_files.h"
#include "summarizer/commit_fixture.h"

namespace summarizer::testing {
namespace {

using namespace formats;

TEST_F(commit_test, CleanRunPutsEveryBlockInPlaceOnce) {
    const tree_files& after = clean;
    EXPECT_EQ(after.count("logs/ADAMS___.__@"), 0u);
    EXPECT_EQ(after.count("logs/FOX_____.__@"), 0u);
    std::vector<std::uint8_t> kept = {1, 2, 3};
    const std::vector<std::uint8_t>& fox = before.at("logs/FOX_____.__@");
    kept.insert(kept.end(), fox.begin(), fox.end());
    EXPECT_EQ(after.at("logs/FOX_____.__!"), kept);
    EXPECT_EQ(after.at("logs/GRAY____.__@"), log_bytes({block("CON", 75)}));
    auto roster_size = [&](const std::string& name) {
        summary_contents c;
        read_summary_records(after.at(name).data(), after.at(name).size(), 0, &c, nullptr, nullptr);
        return c.roster.size();
    };
    EXPECT_EQ(roster_size("sums/MATH.SUM"), 7u);  // DAVIS from before, six tonight
    EXPECT_EQ(roster_size("sums/GEO.SUM"), 1u);
    for (const auto& [name, bytes] : after) {
        EXPECT_FALSE(name.ends_with(".TMP")) << name;
        EXPECT_FALSE(name.ends_with(commit_record_name)) << name;
        EXPECT_FALSE(name.ends_with("$") || name.ends_with("%")) << name;
    }
}

TEST_F(commit_test, KillAtAnyFileOperationAndRerunGiveTheCleanRun) {
    const int total = count_operations().first;
    ASSERT_GT(total, 10);
    for (int k : sample(total)) {
        restore();
        run_killed_at(k);
        // What the kill left: never a part of a run in a summary.
        for (const char* n : {"sums/MATH.SUM", "sums/READ.SUM", "sums/GEO.SUM"}) {
            const tree_files now = files_under(s.root);
            const bool old = now.count(n) == before.count(n) && (now.count(n) == 0 || now.at(n) == before.at(n));
            const bool fresh = now.count(n) == 1 && now.at(n) == clean.at(n);
            EXPECT_TRUE(old || fresh) << "operation " << k << " " << n;
        }
        EXPECT_EQ(run(), 0) << k;
        EXPECT_EQ(differences(files_under(s.root), clean), "") << "operation " << k;
    }
}

// A kill while a stopped run is being finished: finishing again does each
// step once (no log cut twice, no block appended twice to a kept log).
TEST_F(commit_test, KillWhileFinishingAStoppedRunAndRerun) {
    const int total = count_operations().first;
    scratch stopped;
    int tried = 0;
    for (int k : sample(total, 20)) {
        restore();
        run_killed_at(k);
        if (!fs::exists(sums + commit_record_name)) continue;
        copy_directories(s.root, stopped.root);
        const int finishing = count_operations().first;
        for (int j : sample(finishing, 8)) {
            copy_directories(stopped.root, s.root);
            run_killed_at(j);
            EXPECT_EQ(run(), 0);
            EXPECT_EQ(differences(files_under(s.root), clean), "") << "operation " << k << ", then " << j << " of the next run";
            ++tried;
        }
    }
    EXPECT_GT(tried, 10);
}

TEST_F(commit_test, FullDiskAtAnyWriteChangesNothingOrIsFinishedByTheNextRun) {
    const int total = count_operations().second;
    ASSERT_GE(total, 5);
    for (int k : sample(total)) {
        restore();
        {
            watched w(0, k);
            EXPECT_EQ(run(), 2) << k;
        }
        if (!fs::exists(sums + commit_record_name)) {
            EXPECT_EQ(differences(files_under(s.root), before), "") << "write " << k;
        }
        EXPECT_EQ(run(), 0) << k;
        EXPECT_EQ(differences(files_under(s.root), clean), "") << "write " << k;
    }
}

int exit_code(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A log that cannot be deleted keeps the commit record: the run reports it
// and ends with code 2, and the next run finishes the commit before it folds
// anything, so the log's blocks are not counted twice.
int refuse_baker(platform::file_op op, const std::string& path) {
    return op == platform::file_op::remove && path.ends_with("BAKER___.__@") ? platform::dos_access_denied : 0;
}

TEST_F(commit_test, LogThatCannotBeDeletedIsDeletedByTheNextRun) {
    platform::set_fault_hook(refuse_baker);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    platform::set_fault_hook(nullptr);
    EXPECT_NE(err.find("Access denied."), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(sums + commit_record_name));
    EXPECT_TRUE(fs::exists(logs + "BAKER___.__@"));
    platform::set_fault_hook(refuse_baker);
    EXPECT_EQ(run(), 2);  // still refused: nothing new is folded meanwhile
    platform::set_fault_hook(nullptr);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(differences(files_under(s.root), clean), "");
}

// A courseware run that appends its block after the log was read: the block
// stays in the log, alone, and the next run folds it once.
std::string appended_log;
std::vector<std::uint8_t> appended_block;
void append_block(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(appended_block.data()), static_cast<std::streamsize>(appended_block.size()));
}
int append_at_first_change(platform::file_op, const std::string&) {
    if (!appended_log.empty()) append_block(appended_log);
    appended_log.clear();
    return 0;
}

TEST_F(commit_test, BlockAppendedAfterTheReadStaysAndIsFoldedOnce) {
    appended_block = log_bytes({block("MATH", 99)});
    const tree_files reference = clean_then_appended(appended_block);
    appended_log = logs + "BAKER___.__@";
    platform::set_fault_hook(append_at_first_change);
    EXPECT_EQ(run(), 0);
    platform::set_fault_hook(nullptr);
    EXPECT_EQ(read_file(logs + "BAKER___.__@"), appended_block);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(differences(files_under(s.root), reference), "");
}

// A record left by an earlier version, which took check_value of each log's
// bytes: the next run finishes it as one of its own, also for a log that a
// courseware run added to meanwhile (whose first bytes are then checked),
// and folds what was added once.
TEST_F(commit_test, RecordOfAnEarlierVersionIsFinished) {
    appended_block = log_bytes({block("MATH", 99)});
    const tree_files reference = clean_then_appended(appended_block);
    commit_record record;
    for (int k = 1; k < 200; ++k) {
        restore();
        run_killed_at(k);
        const std::vector<std::uint8_t> bytes =
            fs::exists(sums + commit_record_name) ? read_file(sums + commit_record_name) : std::vector<std::uint8_t>{};
        if (decode_commit_record(bytes.data(), bytes.size(), &record)) break;
    }
    ASSERT_FALSE(record.logs.empty());
    for (commit_log& l : record.logs) {
        const std::vector<std::uint8_t> log = read_file(logs + l.name);
        ASSERT_TRUE(same_content(l.content_check, log.data(), l.read_length)) << l.name;
        l.content_check = check_value(log.data(), l.read_length);
    }
    write_file(sums + commit_record_name, encode_commit_record(record));
    append_block(logs + "BAKER___.__@");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(differences(files_under(s.root), reference), "");
}

// A courseware run that takes the log's semaphore to append its block, while
// the summarizer finishes: the summarizer waits for it, and the block stays.
int go_pipe = -1;
int tell_writer(platform::file_op, const std::string&) {
    if (go_pipe >= 0) {
        const char go = 'g';
        if (write(go_pipe, &go, 1) != 1) std::_Exit(9);
        close(go_pipe);
        go_pipe = -1;
    }
    return 0;
}

TEST_F(commit_test, WriterHoldingTheLogSemaphoreIsNeverLost) {
    appended_block = log_bytes({block("MATH", 99)});
    const tree_files reference = clean_then_appended(appended_block);

    int held[2], go[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        semaphore_hold hold;
        if (hold.try_take("BAKER___.__@") != 0) _exit(3);
        char c = 'h';
        if (::write(held[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(4);
        append_block(logs + "BAKER___.__@");
        _exit(0);  // gives the semaphore back
    }
    char c = 0;
    ASSERT_EQ(read(held[0], &c, 1), 1);
    go_pipe = go[1];
    platform::set_fault_hook(tell_writer);  // the first change comes after every log was read
    EXPECT_EQ(run(), 0);
    platform::set_fault_hook(nullptr);
    EXPECT_EQ(exit_code(writer), 0);
    EXPECT_EQ(read_file(logs + "BAKER___.__@"), appended_block);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(differences(files_under(s.root), reference), "");
    for (int fd : {held[0], held[1], go[0]}) close(fd);
}

// Two programs started on one tree at once, the second a little later each
// time: one waits for the other, and the files are those of one run.
pid_t start_tovtally(const std::string& logs, const std::string& sums) {
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        std::string semaphores = std::string("TOV_SEMAPHORES=") + std::getenv("TOV_SEMAPHORES");
        char* env[] = {const_cast<char*>("PATH=/usr/bin:/bin"), semaphores.data(), nullptr};
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
        std::string program = TOV_BIN_DIR "/tovtally";
        char* argv[] = {program.data(), const_cast<char*>(logs.c_str()), const_cast<char*>(sums.c_str()), nullptr};
        execve(program.c_str(), argv, env);
        _exit(127);
    }
    return pid;
}

TEST_F(commit_test, TwoRunsAtOnceGiveTheFilesOfOne) {
    for (int offset_us : {0, 200, 1000, 3000, 10000, 30000}) {
        restore();
        const pid_t first = start_tovtally(logs, sums);
        std::this_thread::sleep_for(std::chrono::microseconds(offset_us));
        // The second run names the summary directory another way.
        const pid_t second = start_tovtally(logs, (s.root / "logs" / ".." / "SUMS").string() + "/");
        // Whichever run folds GRAY's log keeps its block for CON, and says so.
        EXPECT_EQ(exit_code(first), 2) << offset_us;
        EXPECT_EQ(exit_code(second), 2) << offset_us;
        EXPECT_EQ(differences(files_under(s.root), clean), "") << "second run " << offset_us << " us later";
    }
}

TEST_F(commit_test, RunThatCannotHaveTheSummaryDirectoryTouchesNothing) {
    // Another run holds it, under another spelling of the directory.
    fs::create_directory_symlink(s.root / "sums", s.root / "link");
    semaphore_hold other;
    ASSERT_EQ(hold_summary_directory((s.root / "link").string() + "/", 0, &other), 0);
    ::testing::internal::CaptureStderr();
    fast_store store(sums);
    EXPECT_EQ(summarize_logs(logs, sums, store, 2), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Summary Directory Busy"), std::string::npos) << err;
    EXPECT_NE(err.find("Another run is still folding"), std::string::npos) << err;  // wrapped by the path's length
    EXPECT_EQ(differences(files_under(s.root), before), "");
    // No semaphore can be had at all (its directory cannot be made).
    setenv("TOV_SEMAPHORES", (sums + "MATH.SUM/semaphores").c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(summarize_logs(logs, sums, store, 2), 2);
    const std::string no_semaphore = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(no_semaphore.find("Semaphore Error"), std::string::npos) << no_semaphore;
    EXPECT_EQ(differences(files_under(s.root), before), "");
}

TEST_F(commit_test, RecordCutShortWasNeverCommitted) {
    // A stopped run wrote its temporaries and part of its record.
    write_file(sums + "MATH.TMP", {1, 2, 3});
    write_file(sums + "NEWPROG.TMP", {4});
    commit_record record;
    record.summaries.push_back({"MATH.TMP", "MATH.SUM"});
    std::vector<std::uint8_t> bytes = encode_commit_record(record);
    bytes.pop_back();
    write_file(sums + commit_record_name, bytes);
    EXPECT_EQ(run(), 0);
    tree_files expected = clean;
    expected["sums/NEWPROG.TMP"] = {4};  // no summary beside it: not this program's
    EXPECT_EQ(differences(files_under(s.root), expected), "");
}

TEST(commit_record, RoundTripAndDamage) {
    commit_record r;
    r.log_directory = "/srv/classes/T1/C1";
    r.summaries = {{"MATH.TMP", "MATH.SUM"}, {"GEO.TMP", "GEO.SUM"}};
    commit_log l;
    l.name = "ADAMS___.__@";
    l.read_length = 300;
    l.device = 7;
    l.serial = 123456789012ull;
    l.modified_ns = 1700000000123456789ll;
    l.content_check = 0xFEDCBA9876543210ull;
    l.kept = {{63, 63}, {189, 100}};
    l.archive = true;
    l.archive_length = 5;
    r.logs = {l, commit_log{"B_______.__@", 0, 0, 0, 0, 0, {}, false, -1}};
    const std::vector<std::uint8_t> bytes = encode_commit_record(r);
    commit_record back;
    ASSERT_TRUE(decode_commit_record(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(encode_commit_record(back), bytes);
    EXPECT_EQ(back.logs[0].kept.size(), 2u);
    EXPECT_EQ(back.logs[1].archive_length, -1);
    // Every cut, every changed byte, and names that would leave the directory.
    expect_every_cut_and_change_refused(
        bytes, [&](const std::uint8_t* data, std::size_t size) { return decode_commit_record(data, size, &back); });
    for (const char* bad : {"..", "../X.SUM", "A\\B", "C:X", ""}) {
        commit_record b = r;
        b.summaries[0].summary_name = bad;
        const std::vector<std::uint8_t> e = encode_commit_record(b);
        EXPECT_FALSE(decode_commit_record(e.data(), e.size(), &back)) << bad;
    }
    commit_record k = r;
    k.logs[0].kept.push_back({290, 11});  // past the bytes read
    const std::vector<std::uint8_t> e = encode_commit_record(k);
    EXPECT_FALSE(decode_commit_record(e.data(), e.size(), &back));
}

// Every byte counts, wherever it falls among the interleaved words and the
// bytes after them; a log's old check value is taken too.
TEST(commit_record, ContentCheckSeesEveryByte) {
    for (std::size_t size : {0u, 1u, 7u, 8u, 31u, 32u, 33u, 63u, 64u, 71u, 200u}) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        const std::uint64_t check = content_check(bytes.data(), size);
        EXPECT_TRUE(same_content(check, bytes.data(), size));
        EXPECT_TRUE(same_content(check_value(bytes.data(), size), bytes.data(), size));
        EXPECT_FALSE(same_content(check + 1, bytes.data(), size));
        if (size > 0) {
            EXPECT_NE(content_check(bytes.data(), size - 1), check) << size;
        }
        for (std::size_t i = 0; i < size; ++i) {
            std::vector<std::uint8_t> changed = bytes;
            changed[i] ^= 1;
            EXPECT_NE(content_check(changed.data(), size), check) << size << " " << i;
        }
    }
}

}  // namespace
}  // namespace summarizer::testing
