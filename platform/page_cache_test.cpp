// The page cache model: at the cut, what was not flushed is gone (written
// bytes in one variant, names in both) and what was flushed stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/dos_files.h"
#include "platform/page_cache.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::temp_dir;

enum flushing { no_flush, flush_data };

void put(const std::string& name, const std::string& bytes, flushing flush) {
    int h = 0;
    ASSERT_EQ(dos_create(name, 0, false, &h), dos_ok);
    std::size_t written = 0;
    ASSERT_EQ(dos_write(h, bytes.data(), bytes.size(), &written), dos_ok);
    if (flush == flush_data) {
        ASSERT_EQ(dos_commit(h), dos_ok);
    }
    ASSERT_EQ(dos_close(h), dos_ok);
}

void append(const std::string& name, const std::string& bytes) {
    int h = 0;
    ASSERT_EQ(dos_open(name, dos_write_only, false, &h), dos_ok);
    ASSERT_EQ(dos_seek(h, 0, seek_end, nullptr), dos_ok);
    std::size_t written = 0;
    ASSERT_EQ(dos_write(h, bytes.data(), bytes.size(), &written), dos_ok);
    ASSERT_EQ(dos_close(h), dos_ok);
}

std::map<std::string, std::string> files_in(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), dir).generic_string()] = testing::read_text(e.path().string());
    return out;
}

using tree = std::map<std::string, std::string>;

struct cut_case {
    const char* what;
    std::function<void()> before;  // the durable files, before recording
    std::function<void()> change;  // the run the power cut ends
    tree dropped;                  // the files after the cut, unflushed writes dropped
    tree kept;                     // and kept
};

TEST(page_cache, CutLeavesWhatWasFlushed) {
    const auto none = [] {};
    const cut_case cases[] = {
        {"a write without a flush", [] { put("OLD.TXT", "old", no_flush); },
         [] { append("OLD.TXT", "+more"); },
         {{"OLD.TXT", "old"}},
         {{"OLD.TXT", "old+more"}}},
        {"a write then a flush", [] { put("OLD.TXT", "old", no_flush); },
         [] {
             append("OLD.TXT", "+more");
             ASSERT_EQ(dos_commit_file("OLD.TXT"), dos_ok);
         },
         {{"OLD.TXT", "old+more"}},
         {{"OLD.TXT", "old+more"}}},
        {"a truncate without a flush", [] { put("OLD.TXT", "old", no_flush); },
         [] { put("OLD.TXT", "new", no_flush); },
         {{"OLD.TXT", "old"}},
         {{"OLD.TXT", "new"}}},
        {"a create whose data was flushed, not its directory", none,
         [] { put("NEW.TXT", "new", flush_data); },
         {},
         {}},
        {"a create flushed with its directory but not its data", none,
         [] {
             put("NEW.TXT", "new", no_flush);
             ASSERT_EQ(dos_commit_directory("."), dos_ok);
         },
         {{"NEW.TXT", ""}},
         {{"NEW.TXT", "new"}}},
        {"a rename without a directory flush", [] { put("A.TXT", "a", no_flush); },
         [] { ASSERT_EQ(dos_rename("A.TXT", "B.TXT"), dos_ok); },
         {{"A.TXT", "a"}},
         {{"A.TXT", "a"}}},
        {"a rename flushed with its directory", [] { put("A.TXT", "a", no_flush); },
         [] {
             ASSERT_EQ(dos_rename("A.TXT", "B.TXT"), dos_ok);
             ASSERT_EQ(dos_commit_directory("."), dos_ok);
         },
         {{"B.TXT", "a"}},
         {{"B.TXT", "a"}}},
        {"a file written beside, flushed and put in place without a directory flush",
         [] { put("M.TXT", "old", no_flush); },
         [] {
             put("M.TMP", "new", flush_data);
             ASSERT_EQ(dos_replace("M.TMP", "M.TXT"), dos_ok);
         },
         {{"M.TXT", "old"}},
         {{"M.TXT", "old"}}},
        {"the same with the directory flushed", [] { put("M.TXT", "old", no_flush); },
         [] {
             put("M.TMP", "new", flush_data);
             ASSERT_EQ(dos_replace("M.TMP", "M.TXT"), dos_ok);
             ASSERT_EQ(dos_commit_directory("."), dos_ok);
         },
         {{"M.TXT", "new"}},
         {{"M.TXT", "new"}}},
        {"put in place with its directory flushed but not its data",
         [] { put("M.TXT", "old", no_flush); },
         [] {
             put("M.TMP", "new", no_flush);
             ASSERT_EQ(dos_replace("M.TMP", "M.TXT"), dos_ok);
             ASSERT_EQ(dos_commit_directory("."), dos_ok);
         },
         {{"M.TXT", ""}},
         {{"M.TXT", "new"}}},
        {"a delete without a directory flush, after unflushed writes", [] { put("GONE.TXT", "was", no_flush); },
         [] {
             append("GONE.TXT", "+more");
             ASSERT_EQ(dos_delete("GONE.TXT"), dos_ok);
         },
         {{"GONE.TXT", "was"}},
         {{"GONE.TXT", "was+more"}}},
        {"a delete flushed with its directory", [] { put("GONE.TXT", "was", no_flush); },
         [] {
             ASSERT_EQ(dos_delete("GONE.TXT"), dos_ok);
             ASSERT_EQ(dos_commit_directory("."), dos_ok);
         },
         {},
         {}},
        {"a directory flush flushes its own entries only",
         [] {
             testing::make_dirs("SUB");
             put("SUB\\A.TXT", "a", no_flush);
         },
         [] {
             ASSERT_EQ(dos_rename("SUB\\A.TXT", "SUB\\B.TXT"), dos_ok);
             put("TOP.TXT", "t", flush_data);
             ASSERT_EQ(dos_commit_directory("."), dos_ok);
         },
         {{"SUB/A.TXT", "a"}, {"TOP.TXT", "t"}},
         {{"SUB/A.TXT", "a"}, {"TOP.TXT", "t"}}},
        {"a delete and a create after it, neither flushed with the directory",
         [] { put("OLD.TXT", "old", no_flush); },
         [] {
             ASSERT_EQ(dos_delete("OLD.TXT"), dos_ok);
             put("NEW.TXT", "new", flush_data);  // may take the deleted file's place on the disk
         },
         {{"OLD.TXT", "old"}},
         {{"OLD.TXT", "old"}}},
        {"a name used twice: the durable file comes back", [] { put("A.TXT", "a", no_flush); },
         [] {
             ASSERT_EQ(dos_rename("A.TXT", "B.TXT"), dos_ok);
             put("A.TXT", "other", flush_data);
             ASSERT_EQ(dos_delete("B.TXT"), dos_ok);
         },
         {{"A.TXT", "a"}},
         {{"A.TXT", "a"}}},
    };
    for (const cut_case& c : cases) {
        for (const cut_writes writes : {cut_writes::dropped, cut_writes::kept}) {
            temp_dir dir;
            c.before();
            start_page_cache();
            c.change();
            roll_back_to_durable(writes);
            EXPECT_FALSE(page_cache_recording());
            EXPECT_EQ(files_in(dir.path()), writes == cut_writes::dropped ? c.dropped : c.kept)
                << c.what << (writes == cut_writes::dropped ? ", writes dropped" : ", writes kept");
        }
    }
}

// A skipped flush counts for nothing: the one named, the others as always.
TEST(page_cache, SkippedFlushCountsForNothing) {
    struct {
        skipped_flush skip;
        tree after;
    } cases[] = {
        {{}, {{"A.TMP", "a"}, {"B.TMP", "b"}}},
        {{.directory = false, .path_end = ".TMP", .occurrence = 0}, {{"A.TMP", ""}, {"B.TMP", ""}}},
        {{.directory = false, .path_end = ".TMP", .occurrence = 2}, {{"A.TMP", "a"}, {"B.TMP", ""}}},
        {{.directory = true, .path_end = "", .occurrence = 0}, {{"A.TMP", "a"}, {"B.TMP", "b"}}},
    };
    for (const auto& c : cases) {
        temp_dir dir;
        start_page_cache(c.skip);
        put("A.TMP", "a", flush_data);
        put("B.TMP", "b", flush_data);
        ASSERT_EQ(dos_commit_directory("."), dos_ok);
        roll_back_to_durable(cut_writes::dropped);
        EXPECT_EQ(files_in(dir.path()), c.after) << c.skip.path_end << " " << c.skip.occurrence;
    }
    temp_dir dir;
    const std::string name = dir.path().substr(dir.path().find_last_of('/'));
    start_page_cache({.directory = true, .path_end = name, .occurrence = 1});
    put("A.TMP", "a", flush_data);
    ASSERT_EQ(dos_commit_directory("."), dos_ok);
    put("B.TMP", "b", flush_data);
    roll_back_to_durable(cut_writes::kept);
    EXPECT_EQ(files_in(dir.path()), tree{}) << "the first flush of the directory skipped";
    start_page_cache({.directory = true, .path_end = name, .occurrence = 1});
    put("A.TMP", "a", flush_data);
    ASSERT_EQ(dos_commit_directory("."), dos_ok);
    ASSERT_EQ(dos_commit_directory("."), dos_ok);
    roll_back_to_durable(cut_writes::kept);
    EXPECT_EQ(files_in(dir.path()), (tree{{"A.TMP", "a"}})) << "the second one counted";
}

TEST(page_cache, CutEndsTheProcessAfterTheRollBack) {
    temp_dir dir;
    put("A.TXT", "a", no_flush);
    EXPECT_EXIT(
        {
            start_page_cache();
            ASSERT_EQ(dos_rename("A.TXT", "B.TXT"), dos_ok);
            cut_power(cut_writes::kept, 7);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(files_in(dir.path()), (tree{{"A.TXT", "a"}}));
}

}  // namespace
}  // namespace platform
