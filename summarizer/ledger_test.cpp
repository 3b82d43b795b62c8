// Logs and summaries in one directory: the logs stay, and a run folds only
// what the runs before it did not (the fold ledger). Whatever the night
// brings (a log grown, replaced, cut, deleted, damaged; a summary that could
// not be written; a kill at any file operation), the summaries are those of
// two-directory runs over what was new each night.
#include <gtest/gtest.h>

#include "formats/fold_ledger.h"
#include "summarizer/kill_test_support.h"
#include "summarizer/test_support.h"

namespace summarizer::testing {
namespace {

using namespace formats;

log_block_builder block(const std::string& program, std::uint8_t score) { return scored_block(program, score); }

void append_file(const std::string& path, const std::vector<std::uint8_t>& more) {
    std::vector<std::uint8_t> bytes = read_file(path);
    bytes.insert(bytes.end(), more.begin(), more.end());
    write_file(path, bytes);
}

// The files of a tree whose names end with `ending`.
tree_files ending_with(const tree_files& all, const std::string& ending) {
    tree_files some;
    for (const auto& [name, bytes] : all)
        if (name.ends_with(ending)) some[name.substr(name.find_last_of('/') + 1)] = bytes;
    return some;
}

int run_in(const std::string& dir) {
    fast_store store(dir);
    return summarize_logs(dir, dir, store);
}

fold_ledger ledger_of(const std::vector<std::uint8_t>& bytes) {
    fold_ledger ledger;
    EXPECT_TRUE(decode_fold_ledger(bytes.data(), bytes.size(), &ledger));
    return ledger;
}

std::vector<std::string> ledger_names(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> names;
    for (const ledger_line& l : ledger_of(bytes).lines) names.push_back(l.name);
    return names;
}

// A summary write that is refused: its blocks reach no summary tonight.
int refuse_read(platform::file_op op, const std::string& path) {
    return op == platform::file_op::create && path.ends_with("READ.TMP") ? platform::dos_access_denied : 0;
}

// Two nights in one directory. The first: logs of every kind (a block for a
// program DOS refuses, which never reaches a summary; a damaged log), and
// READ.SUM could not be written. Before the second: one log grew by a block,
// one was replaced by another of its name, one was deleted.
struct ledger_test : ::testing::Test {
    scratch s;
    scratch saved;
    std::string dir = s.dir("class");
    tree_files second_night;  // the files after the second night's clean run

    void SetUp() override {
        write_logs_of_every_kind(dir);
        platform::set_fault_hook(refuse_read);
        EXPECT_EQ(run_in(dir), 0);  // the boxes were shown, and nothing is left undone
        platform::set_fault_hook(nullptr);
        EXPECT_FALSE(fs::exists(dir + "READ.SUM"));
        append_file(dir + "ADAMS___.__@", log_bytes({block("MATH", 99)}));
        write_log(dir, "BAKER", {block("GEO", 11), block("MATH", 12)});
        fs::remove(dir + "EVANS___.__@");
        fs::copy(s.root / "class", saved.root / "class", fs::copy_options::recursive);
        EXPECT_EQ(run_in(dir), 0);  // GRAY's CON block is tried again, and refused again
        second_night = files_under(s.root);
        restore();
    }
    void restore() {
        fs::remove_all(s.root / "class");
        fs::copy(saved.root / "class", s.root / "class", fs::copy_options::recursive);
    }
    // The same two nights with two directories: each night's logs hold only
    // what was new that night, and nothing is refused.
    tree_files two_directory_summaries() {
        scratch r;
        const std::string logs = r.dir("logs"), sums = r.dir("sums");
        write_logs_of_every_kind(logs);
        run_store(store_kind::fast, logs, sums);
        write_log(logs, "ADAMS", {block("MATH", 99)});
        write_log(logs, "BAKER", {block("GEO", 11), block("MATH", 12)});
        run_store(store_kind::fast, logs, sums);
        return ending_with(files_under(r.root), ".SUM");
    }
};

TEST_F(ledger_test, SecondNightFoldsWhatIsNewOnce) {
    EXPECT_EQ(differences(ending_with(second_night, ".SUM"), two_directory_summaries()), "");
    // The logs stay exactly as the courseware left them; nothing else is there.
    const tree_files before = files_under(saved.root);
    for (const auto& [name, bytes] : before)
        if (name.ends_with("@")) {
            EXPECT_EQ(second_night.at(name), bytes) << name;
        }
    for (const auto& [name, bytes] : second_night)
        EXPECT_TRUE(name.ends_with("@") || name.ends_with(".SUM") || name.ends_with(fold_ledger_name)) << name;
    // EVANS's line went with his log; GRAY's CON block waits for the next run.
    const std::vector<std::uint8_t>& ledger = second_night.at(std::string("class/") + fold_ledger_name);
    EXPECT_EQ(ledger_names(ledger), (std::vector<std::string>{"ADAMS___.__@", "BAKER___.__@", "COLE____.__@",
                                                            "FOX_____.__@", "GRAY____.__@"}));
    const ledger_line gray = ledger_of(ledger).lines.back();
    ASSERT_EQ(gray.unfolded.size(), 1u);
    EXPECT_EQ(gray.unfolded[0].offset + gray.unfolded[0].length, gray.read_length);
}

TEST_F(ledger_test, RunAgainChangesNoByte) {
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(run_in(dir), 0);
        EXPECT_EQ(differences(files_under(s.root), second_night), "") << again;
    }
    // The same directory named another way is the same directory.
    fast_store store(dir);
    EXPECT_EQ(summarize_logs(dir, (s.root / "class" / "." / ".." / "CLASS").string() + "/", store), 0);
    EXPECT_EQ(differences(files_under(s.root), second_night), "");
}

TEST_F(ledger_test, KillAtAnyFileOperationOfTheSecondNightAndRerun) {
    const int total = count_operations([&] { run_in(dir); }).first;
    ASSERT_GT(total, 10);
    for (int k : sample(total)) {
        restore();
        run_killed_at(k, [&] { run_in(dir); });
        run_in(dir);
        EXPECT_EQ(differences(files_under(s.root), second_night), "") << "operation " << k;
    }
}

// A power cut at any file operation of the second night, or just after it:
// only what was flushed stays (the ledger as much as the summaries), and the
// rerun gives the second night's files, whether the unflushed bytes reached
// the disk or not.
TEST_F(ledger_test, PowerCutAtAnyFileOperationOfTheSecondNightAndRerun) {
    const int total = count_operations([&] { run_in(dir); }).first;
    ASSERT_GT(total, 10);
    for (const tovtest::run_stop cut : tovtest::power_cuts) {
        for (int k : sample(total + 1)) {
            restore();
            run_stopped_at(k, [&] { run_in(dir); }, cut);
            run_in(dir);
            EXPECT_EQ(differences(files_under(s.root), second_night), "")
                << "operation " << k << ", " << tovtest::stop_name(cut);
        }
    }
}

TEST_F(ledger_test, FullDiskAtAnyWriteOfTheSecondNightChangesNothing) {
    const int total = count_operations([&] { run_in(dir); }).second;
    ASSERT_GE(total, 3);
    const tree_files before = files_under(saved.root);
    for (int k : sample(total)) {
        restore();
        {
            watched w(0, k);
            EXPECT_EQ(run_in(dir), 2) << k;  // the run is abandoned
        }
        if (!fs::exists(dir + commit_record_name)) {
            EXPECT_EQ(differences(files_under(s.root), before), "") << "write " << k;
        }
        run_in(dir);
        EXPECT_EQ(differences(files_under(s.root), second_night), "") << "write " << k;
    }
}

TEST_F(ledger_test, DamagedLedgerStopsTheRunAndDeletingItFoldsEveryLogAgain) {
    std::vector<std::uint8_t> ledger = read_file(dir + fold_ledger_name);
    ledger[20] ^= 1;
    write_file(dir + fold_ledger_name, ledger);
    const tree_files damaged = files_under(s.root);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_in(dir), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string(fold_ledger_name) + " DOS error is: Data error (CRC)."), std::string::npos) << err;
    EXPECT_EQ(differences(files_under(s.root), damaged), "");
    fs::remove(dir + fold_ledger_name);
    run_in(dir);
    EXPECT_GT(read_summary(dir + "MATH.SUM").roster.size(), 0u);
    EXPECT_NE(read_file(dir + "MATH.SUM"), second_night.at("class/MATH.SUM"));  // folded again
    EXPECT_EQ(ledger_names(read_file(dir + fold_ledger_name)).size(), 5u);
}

// A log whose folded part is no longer its start is folded whole; a log
// that grew, only in what it gained.
TEST(ledger, ChangedLogIsFoldedWholeGrownLogOnlyInWhatItGained) {
    const std::vector<std::uint8_t> first = log_bytes({block("MATH", 50), block("READ", 60)});
    struct change {
        const char* what;
        std::vector<std::uint8_t> log;          // the log for the second run
        std::vector<std::uint8_t> new_part;     // what the second run must fold
    };
    std::vector<std::uint8_t> grown = first;
    const std::vector<std::uint8_t> more = log_bytes({block("MATH", 99), block("GEO", 1)});
    grown.insert(grown.end(), more.begin(), more.end());
    const std::vector<change> changes = {
        {"grown", grown, more},
        {"unchanged", first, {}},
        {"replaced by a longer log", log_bytes({block("GEO", 5), block("MATH", 6), block("READ", 7)}),
         log_bytes({block("GEO", 5), block("MATH", 6), block("READ", 7)})},
        {"replaced by one of the same length", log_bytes({block("MATH", 51), block("READ", 60)}),
         log_bytes({block("MATH", 51), block("READ", 60)})},
        {"cut to its first block", log_bytes({block("MATH", 50)}), log_bytes({block("MATH", 50)})},
        {"emptied", {}, {}},
    };
    for (const change& c : changes) {
        scratch s;
        const std::string dir = s.dir("class"), logs = s.dir("logs"), sums = s.dir("sums");
        write_file(dir + "ADAMS___.__@", first);
        write_log(dir, "BAKER", {block("MATH", 70)});
        EXPECT_EQ(run_in(dir), 0) << c.what;
        write_file(dir + "ADAMS___.__@", c.log);
        EXPECT_EQ(run_in(dir), 0) << c.what;
        EXPECT_EQ(read_file(dir + "ADAMS___.__@"), c.log) << c.what;
        write_file(logs + "ADAMS___.__@", first);
        write_log(logs, "BAKER", {block("MATH", 70)});
        run_store(store_kind::fast, logs, sums);
        write_file(logs + "ADAMS___.__@", c.new_part);
        run_store(store_kind::fast, logs, sums);
        EXPECT_EQ(differences(ending_with(files_under(s.root / "class"), ".SUM"),
                              ending_with(files_under(s.root / "sums"), ".SUM")),
                  "")
            << c.what;
    }
}

// A damaged log is reported by the run that first reads it, and again only
// once it changes.
TEST(ledger, DamagedLogIsReportedOnceUntilItChanges) {
    scratch s;
    const std::string dir = s.dir("class");
    const std::string problem = "tovtally: Read Error: Unable to get touple id and length from file: ADAMS___.__@\n";
    std::vector<std::uint8_t> bytes = log_bytes({block("MATH", 50), block("MATH", 60)});
    bytes.resize(bytes.size() - 30);  // the second block ends in its activity
    write_file(dir + "ADAMS___.__@", bytes);
    write_log(dir, "BAKER", {block("MATH", 70)});
    tovtest::run_result r = tovtally({dir, dir});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, problem);
    r = tovtally({dir, dir});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // A block added after the damage is folded; the damage is not news.
    EXPECT_FALSE(fs::exists(dir + "GEO.SUM"));
    append_file(dir + "ADAMS___.__@", log_bytes({block("GEO", 1)}));
    r = tovtally({dir, dir});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_summary(dir + "GEO.SUM").roster.size(), 1u);
    // Damaged anew in its first bytes: read whole again, and reported.
    bytes.insert(bytes.begin(), {0, 0});
    write_file(dir + "ADAMS___.__@", bytes);
    r = tovtally({dir, dir});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err, "");
}

// Every form a directory parameter takes: with and without its closing
// separator, one directory named two ways, and one that does not exist.
TEST(ledger, ParameterForms) {
    auto make_tree = [](const scratch& s) {
        const std::string logs = s.dir("logs"), one = s.dir("one");
        s.dir("sums");
        for (const std::string& d : {logs, one}) {
            write_log(d, "ADAMS", {block("MATH", 50), block("READ", 60)});
            write_log(d, "BAKER", {block("MATH", 70)});
        }
        fs::create_directory_symlink("one", s.root / "link");
    };
    struct form {
        std::string logs, sums;
        int exit_code;
    };
    // What the separator-given runs leave.
    tree_files two_dirs, one_dir;
    {
        scratch s;
        make_tree(s);
        ASSERT_EQ(tovtally({"logs/", "sums/"}, false, "", s.path()).exit_code, 0);
        ASSERT_EQ(tovtally({"one/", "one/"}, false, "", s.path()).exit_code, 0);
        const tree_files all = files_under(s.root);
        for (const auto& [name, bytes] : all) (name.starts_with("one/") ? one_dir : two_dirs)[name] = bytes;
    }
    ASSERT_EQ(two_dirs.count("logs/ADAMS___.__@"), 0u);
    ASSERT_EQ(one_dir.count("one/ADAMS___.__@"), 1u);
    ASSERT_EQ(one_dir.count(std::string("one/") + fold_ledger_name), 1u);
    scratch fresh;
    make_tree(fresh);
    const tree_files untouched = files_under(fresh.root);
    auto part = [&](const char* prefix) {
        tree_files p;
        for (const auto& [name, bytes] : untouched)
            if (name.starts_with(prefix)) p[name] = bytes;
        return p;
    };
    const std::vector<form> forms = {
        {"logs/", "sums/", 0}, {"logs", "sums/", 0}, {"logs/", "sums", 0}, {"logs", "sums", 0},
        {"logs\\", "sums", 0}, {"logs", "SUMS", 0},
        {"one/", "one/", 0}, {"one", "one/", 0}, {"one/", "one", 0}, {"one", "one", 0}, {"one/", "one/./", 0},
        {"one/", "link/", 0}, {"link", "one", 0}, {"one/", "ONE/", 0}, {"One", "one\\", 0}, {"logs/../one", "one", 0},
        {"nothere", "sums/", 2}, {"nothere/", "sums/", 2}, {"logs/", "nothere", 2}, {"logs/", "nothere/", 2},
        {"one", "nothere", 2}, {"logs/ADAMS___.__@", "sums/", 2},
    };
    for (const form& f : forms) {
        scratch s;
        make_tree(s);
        const tovtest::run_result r = tovtally({f.logs, f.sums}, false, "", s.path());
        EXPECT_EQ(r.exit_code, f.exit_code) << f.logs << " " << f.sums;
        tree_files expected = untouched;
        if (f.exit_code != 0) {
            const std::string missing = f.logs.starts_with("nothere") || f.logs.ends_with("@") ? f.logs : f.sums;
            EXPECT_EQ(r.err, "tovtally: File Error: File name - " + missing + " DOS error is: Path not found.\n")
                << f.logs << " " << f.sums;
        } else {
            EXPECT_EQ(r.err, "") << f.logs << " " << f.sums;
            const bool one = f.sums.find("one") != std::string::npos || f.sums.find("ONE") != std::string::npos ||
                             f.sums.find("link") != std::string::npos;
            for (const auto& [name, bytes] : part(one ? "one/" : "logs/")) expected.erase(name);
            for (const auto& [name, bytes] : one ? one_dir : two_dirs) expected[name] = bytes;
        }
        EXPECT_EQ(differences(files_under(s.root), expected), "") << f.logs << " " << f.sums;
    }
}

TEST(fold_ledger, RoundTripAndDamage) {
    fold_ledger l;
    l.lines = {{"ADAMS___.__@", 300, 0xFEDCBA9876543210ull, {{63, 63}, {189, 100}}}, {"B_______.__@", 0, 7, {}}};
    const std::vector<std::uint8_t> bytes = encode_fold_ledger(l);
    fold_ledger back;
    ASSERT_TRUE(decode_fold_ledger(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(encode_fold_ledger(back), bytes);
    EXPECT_EQ(back.lines[0].unfolded.size(), 2u);
    expect_every_cut_and_change_refused(
        bytes, [&](const std::uint8_t* data, std::size_t size) { return decode_fold_ledger(data, size, &back); });
    // A name that leaves the directory, a block beyond the bytes read.
    std::vector<fold_ledger> bad(6, l);
    const char* names[] = {"..", "../X.??@", "A\\B", "C:X", ""};
    for (std::size_t i = 0; i < 5; ++i) bad[i].lines[1].name = names[i];
    bad[5].lines[0].unfolded.push_back({290, 11});
    for (const fold_ledger& b : bad) {
        const std::vector<std::uint8_t> e = encode_fold_ledger(b);
        EXPECT_FALSE(decode_fold_ledger(e.data(), e.size(), &back)) << b.lines[1].name;
    }
}

}  // namespace
}  // namespace summarizer::testing
