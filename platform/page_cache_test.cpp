// The page cache model: at the cut, what was not flushed is gone (written
// bytes in one variant, names in both) and what was flushed stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/dos_files.h"
#include "platform/page_cache.h"
#include "platform/test_support.h"
#include "tests/support/files.h"

namespace platform {
namespace {

using testing::temp_dir;
using testing::write_file;

// flush_data makes a file's bytes durable but not its name, which needs directory_flushed as well;
// the cases rely on the two being separate.
enum flushing { no_flush, flush_data };

// Creating over an existing name truncates it, so the same helper serves the create and the
// truncate cases. A failed ASSERT in these helpers returns from the helper only: the test is
// marked failed but goes on to its cut.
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

// Opened for writing only, which makes the model fetch the old bytes through a descriptor of its
// own. Nothing is flushed here, so the added bytes stay at risk until flushed() is called on the
// name.
void append(const std::string& name, const std::string& bytes) {
    int h = 0;
    ASSERT_EQ(dos_open(name, dos_write_only, false, &h), dos_ok);
    ASSERT_EQ(dos_seek(h, 0, seek_end, nullptr), dos_ok);
    std::size_t written = 0;
    ASSERT_EQ(dos_write(h, bytes.data(), bytes.size(), &written), dos_ok);
    ASSERT_EQ(dos_close(h), dos_ok);
}

void flushed(const std::string& name) { ASSERT_EQ(dos_commit_file(name), dos_ok); }
// Makes durable the names changed in the current directory itself; a change inside SUB stays
// pending.
void directory_flushed() { ASSERT_EQ(dos_commit_directory("."), dos_ok); }
void renamed(const std::string& from, const std::string& to) { ASSERT_EQ(dos_rename(from, to), dos_ok); }
// Unlike in renamed, the target may exist already, as OLD.TXT does when M.TMP takes its place.
void replaced(const std::string& from, const std::string& to) { ASSERT_EQ(dos_replace(from, to), dos_ok); }
void deleted(const std::string& name) { ASSERT_EQ(dos_delete(name), dos_ok); }

using tree = std::map<std::string, std::string>;

tree files_in(const std::string& dir) { return tovtest::read_tree(dir); }

struct cut_case {
    const char* what;
    tree before;                   // the durable files, before recording
    // Has to go through the dos_ calls, since the model knows only of changes they note.
    std::function<void()> change;  // the run the power cut ends
    tree dropped;                  // the files after the cut, unflushed writes dropped
    tree kept;                     // and kept
};

TEST(page_cache, CutLeavesWhatWasFlushed) {
    const tree old = {{"OLD.TXT", "old"}};
    // The two results differ only where bytes were left unflushed. For M.TMP put in place with
    // only the directory flushed, the model holds empty durable bytes from the create, and the
    // name OLD.TXT is durable: dropped gives "", kept gives "new". For the delete after an append,
    // dropped takes the "old" saved before the write, kept the "old+more" saved at the delete. In
    // the name used twice, the first note on OLD.TXT wins, so the later create under that name
    // does not change what comes back.
    const cut_case cases[] = {
        {"a write without a flush", old, [] { append("OLD.TXT", "+more"); }, old, {{"OLD.TXT", "old+more"}}},
        {"a write then a flush", old, [] { append("OLD.TXT", "+more"), flushed("OLD.TXT"); },
         {{"OLD.TXT", "old+more"}}, {{"OLD.TXT", "old+more"}}},
        {"a truncate without a flush", old, [] { put("OLD.TXT", "new", no_flush); }, old, {{"OLD.TXT", "new"}}},
        {"a create whose data was flushed, not its directory", {}, [] { put("NEW.TXT", "new", flush_data); }, {},
         {}},
        {"a create flushed with its directory but not its data", {},
         [] { put("NEW.TXT", "new", no_flush), directory_flushed(); }, {{"NEW.TXT", ""}}, {{"NEW.TXT", "new"}}},
        {"a rename without a directory flush", old, [] { renamed("OLD.TXT", "B.TXT"); }, old, old},
        {"a rename flushed with its directory", old, [] { renamed("OLD.TXT", "B.TXT"), directory_flushed(); },
         {{"B.TXT", "old"}}, {{"B.TXT", "old"}}},
        {"a file written beside, flushed and put in place without a directory flush", old,
         [] { put("M.TMP", "new", flush_data), replaced("M.TMP", "OLD.TXT"); }, old, old},
        {"the same with the directory flushed", old,
         [] { put("M.TMP", "new", flush_data), replaced("M.TMP", "OLD.TXT"), directory_flushed(); },
         {{"OLD.TXT", "new"}}, {{"OLD.TXT", "new"}}},
        {"put in place with its directory flushed but not its data", old,
         [] { put("M.TMP", "new", no_flush), replaced("M.TMP", "OLD.TXT"), directory_flushed(); },
         {{"OLD.TXT", ""}}, {{"OLD.TXT", "new"}}},
        {"a delete without a directory flush, after unflushed writes", old,
         [] { append("OLD.TXT", "+more"), deleted("OLD.TXT"); }, old, {{"OLD.TXT", "old+more"}}},
        {"a delete flushed with its directory", old, [] { deleted("OLD.TXT"), directory_flushed(); }, {}, {}},
        {"a delete and a create after it, neither flushed with the directory", old,
         [] { deleted("OLD.TXT"), put("NEW.TXT", "new", flush_data); },  // the new file may reuse the old inode
         old, old},
        {"a directory flush flushes its own entries only", {{"SUB/A.TXT", "a"}},
         [] { renamed("SUB\\A.TXT", "SUB\\B.TXT"), put("TOP.TXT", "t", flush_data), directory_flushed(); },
         {{"SUB/A.TXT", "a"}, {"TOP.TXT", "t"}}, {{"SUB/A.TXT", "a"}, {"TOP.TXT", "t"}}},
        {"a name used twice: the durable file comes back", old,
         [] { renamed("OLD.TXT", "B.TXT"), put("OLD.TXT", "other", flush_data), deleted("B.TXT"); }, old, old},
    };
    for (const cut_case& c : cases) {
        for (const cut_writes writes : {cut_writes::dropped, cut_writes::kept}) {
            // A new directory for each variant, because the cut rewrites the real files.
            temp_dir dir;
            for (const auto& [name, bytes] : c.before) {
                // For "SUB/A.TXT" this makes "SUB/". A name without a slash gives npos, and npos +
                // 1 wraps to 0, so only the directory itself is asked for.
                testing::make_dirs(dir.path() + "/" + name.substr(0, name.find_last_of('/') + 1));
                write_file(dir / name, bytes);
            }
            // Only after the starting files are written, so that they count as durable.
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
    // With occurrence 2, the flush of A.TMP is the first match and counts, and that of B.TMP is
    // the second and is skipped, which leaves B.TMP empty.
    const std::vector<std::pair<skipped_flush, tree>> cases = {
        {{}, {{"A.TMP", "a"}, {"B.TMP", "b"}}},
        {{.directory = false, .path_end = ".TMP", .occurrence = 0}, {{"A.TMP", ""}, {"B.TMP", ""}}},
        {{.directory = false, .path_end = ".TMP", .occurrence = 2}, {{"A.TMP", "a"}, {"B.TMP", ""}}},
        {{.directory = true, .path_end = "", .occurrence = 0}, {{"A.TMP", "a"}, {"B.TMP", "b"}}},
    };
    for (const auto& [skip, after] : cases) {
        temp_dir dir;
        start_page_cache(skip);
        put("A.TMP", "a", flush_data);
        put("B.TMP", "b", flush_data);
        // Without this both names would vanish at the cut, and the skipped data flushes could not
        // be told apart.
        directory_flushed();
        // Dropped, because with writes kept the bytes would survive whether or not their flush
        // counted.
        roll_back_to_durable(cut_writes::dropped);
        EXPECT_EQ(files_in(dir.path()), after) << skip.path_end << " " << skip.occurrence;
    }
    temp_dir dir;
    // Keeps the leading slash, so that the match covers the whole last component of the
    // directory's path.
    const std::string name = dir.path().substr(dir.path().find_last_of('/'));
    start_page_cache({.directory = true, .path_end = name, .occurrence = 1});
    put("A.TMP", "a", flush_data);
    directory_flushed();
    put("B.TMP", "b", flush_data);
    // Even with writes kept both files go: the flush after A.TMP was skipped, and none followed
    // B.TMP.
    roll_back_to_durable(cut_writes::kept);
    EXPECT_EQ(files_in(dir.path()), tree{}) << "the first flush of the directory skipped";
    // Starting again also resets the count of matching flushes, so occurrence 1 means the next
    // one.
    start_page_cache({.directory = true, .path_end = name, .occurrence = 1});
    put("A.TMP", "a", flush_data);
    directory_flushed();
    directory_flushed();
    roll_back_to_durable(cut_writes::kept);
    EXPECT_EQ(files_in(dir.path()), (tree{{"A.TMP", "a"}})) << "the second one counted";
}

TEST(page_cache, CutEndsTheProcessAfterTheRollBack) {
    temp_dir dir;
    // Written before recording starts, so it is durable in spite of no_flush.
    put("A.TXT", "a", no_flush);
    // The block runs in a child process, which the cut ends, while the files it rolls back are the
    // real ones the parent reads afterwards. Writes are kept, yet the rename is still undone, as
    // its directory was not flushed.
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
