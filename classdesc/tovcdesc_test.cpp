// tovcdesc as a teacher meets it, in scripted mode: the class list, the edit
// form, its boxes, and the files a change of description rewrites.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "classdesc/test_tree.h"
#include "platform/named_semaphores.h"
#include "tools/demo_class.h"

namespace classdesc::testing {
namespace {

using tovtest::box_text;
using tovtest::row;
using tovtest::screen;

// Appended to a key script, hence the blank in front. The first Esc leaves the form, which is
// shown again after a save, and the second leaves the class list.
const std::string leave = " Esc Esc";

// A text inside one row is found on the screen itself; one that a message box wraps over several
// rows is found only in the joined box text.
bool has_row(const tovtest::frame& f, const std::string& text) {
    return screen(f).find(text) != std::string::npos || box_text(f).find(text) != std::string::npos;
}

// A row of the class list's pane.
std::string pane_row(const std::string& text) {
    // Two frame cells on each side and 76 between them make 80 columns. The padding is counted in
    // bytes, so the text must be ASCII and at most 76 long; a longer one would wrap the unsigned
    // difference.
    return "║│" + text + std::string(76 - text.size(), ' ') + "│║";
}

TEST(tovcdesc, HelpAndVersionTouchNoFile) {
    class_tree t;
    for (const char* option : {"--help", "--version"}) {
        tovtest::run_options o;
        o.program = std::string(TOV_BIN_DIR) + "/tovcdesc";
        o.args = {option};
        o.scripted = false;  // no terminal, no keys: still answers
        o.cwd = t.server.string();
        const tovtest::run_result r = tovtest::run_program(o);
        EXPECT_EQ(r.exit_code, 0) << option;
        EXPECT_NE(r.out.find("tovcdesc"), std::string::npos) << option;
        // The tree starts with directories only and files() lists regular files, so an empty map
        // shows that the run created none.
        EXPECT_TRUE(t.files().empty()) << option;
    }
    tovtest::run_options o;
    o.program = std::string(TOV_BIN_DIR) + "/tovcdesc";
    o.args = {"--help"};
    const tovtest::run_result r = tovtest::run_program(o);
    // The blanks around V and 8 keep these short words from matching inside longer ones.
    for (const char* word : {"TEACHER_ID", "ADMIN_DIR", "CLASSES_ROOT", "  V ", "CLASSIDS.TOV",
                             "Exit codes", "  8 "}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

// The names are chosen so that letter case matters: by byte value "Band" would come before "art
// and crafts", while the list must show them the other way round. NOTACLS has an item file but
// must stay out, which the blank fourth row and the count of 3 prove.
TEST(tovcdesc, ClassListShowsTheTeachersClassesByDescription) {
    class_tree t;
    t.standard();
    t.add_class("TOVART", "art and crafts", {});
    t.add_class("TOVMUS", "Band", {});
    put(t.class_dir("NOTACLS") / "NOTACLS.ITM", item_bytes("Not a class"));
    const tovtest::run_result r = t.run("Esc");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.frames.size(), 1u);
    EXPECT_EQ(row(r.frames[0], 2),
              "║                       Modify Class Information Utility                       ║");
    EXPECT_EQ(row(r.frames[0], 3).find("║┌Class Descriptions─"), 0u);
    EXPECT_EQ(row(r.frames[0], 4), pane_row("art and crafts"));
    EXPECT_EQ(row(r.frames[0], 5), pane_row("Band"));
    EXPECT_EQ(row(r.frames[0], 6), pane_row("Grade 5 Science"));
    EXPECT_EQ(row(r.frames[0], 7), pane_row(""));
    EXPECT_TRUE(has_row(r.frames[0], "Highlighted Item 1 of 3"));
    EXPECT_TRUE(has_row(r.frames[0], "[F1]=Help  [F10]=Modify Highlighted  [Esc]=Exit"));
    EXPECT_EQ(tovtest::attribute(r.frames[0], 4, 3), 0x07);  // the highlight
    EXPECT_EQ(tovtest::attribute(r.frames[0], 5, 3), 0x17);
}

TEST(tovcdesc, NewDescriptionRewritesEveryFileThatCarriesIt) {
    class_tree t;
    t.standard();
    const std::string batch_before = slurp(t.batch_file());
    struct stat st {};
    ::stat(t.batch_file().c_str(), &st);
    const tovtest::run_result r = t.run(change_to("Grade 5 Physics") + leave);
    EXPECT_EQ(r.exit_code, 0);

    // The index: renamed, sorted, nothing else changed.
    const auto index = read_index(t.index());
    // The new name falls between Art and Music just as the old one did, so the order stays here;
    // the test with two teachers has an entry that must move.
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0].description, "Art");
    EXPECT_EQ(index[1].description, "Grade 5 Physics");
    // The owner field comes back with its padding: five letters and 15 blanks fill 20 characters.
    EXPECT_EQ(index[1].owner_text, "SMITH" + std::string(15, ' '));
    EXPECT_EQ(index[2].description, "Music");

    // The students' menus and the teacher's batch file: the entry line with
    // its key, the other lines unchanged.
    for (const char* id : {"DOEA", "KIML"}) {
        // Comparing the whole file, not just the entry line, also catches a changed key, line end
        // or neighbouring line.
        EXPECT_EQ(slurp(t.student_menu(id)), user_menu("Grade 5 Physics", false)) << id;
    }
    EXPECT_EQ(slurp(t.batch_file()), user_menu("Grade 5 Physics", true));
    // The teacher's menu is the copy of the batch file, with its time.
    EXPECT_EQ(slurp(t.teacher_menu()), user_menu("Grade 5 Physics", true));
    struct stat copy {
    }, batch{};
    ::stat(t.teacher_menu().c_str(), &copy);
    ::stat(t.batch_file().c_str(), &batch);
    // DOS file times count in steps of two seconds, so the copy's time may lag behind the batch
    // file's by that much.
    EXPECT_LE(batch.st_mtime - copy.st_mtime, 2);

    // The class menus' title lines and the item file.
    EXPECT_EQ(slurp(t.class_dir() / "S.MNU"), class_menu("Grade 5 Physics"));
    EXPECT_EQ(slurp(t.class_dir() / "T.MNU"), class_menu("Grade 5 Physics"));
    EXPECT_EQ(slurp(t.class_dir() / "TOVSCI.ITM"), item_bytes("Grade 5 Physics"));

    // No backup is left, and the class list shows the new description.
    for (const auto& [path, bytes] : t.files()) {
        // The backups go by different names: a user's menu file ends in "!" instead of "#", the
        // item file's backup ends in .BAK, and the index has classids.bak. Each pattern is
        // therefore looked for over the whole tree.
        EXPECT_EQ(path.find('!'), std::string::npos) << path;
        EXPECT_EQ(path.find(".BAK"), std::string::npos) << path;
        EXPECT_EQ(path.find(".bak"), std::string::npos) << path;
    }
    ASSERT_GE(r.frames.size(), 2u);
    // The last frame follows the final key, so the one before it is the screen on which the second
    // Esc was pressed: the class list.
    EXPECT_TRUE(has_row(r.frames[r.frames.size() - 2], "Grade 5 Physics"));
}

TEST(tovcdesc, EditFormShowsTheClassAndItsPermission) {
    class_tree t;
    t.standard();
    // The tree's own file starts with byte 1, which stands for Y. Byte 6 must show as A, so the
    // form cannot pass by showing a default, and a file of one byte must be enough.
    put(t.class_dir() / "CLASINFO.TOV", std::string("\x06", 1));
    const tovtest::run_result r = t.run("F10 Esc Esc");
    ASSERT_GE(r.frames.size(), 2u);
    const tovtest::frame& f = r.frames[1];
    EXPECT_EQ(row(f, 11),
              "║│   New Class Description.. [Grade 5 Science                       ]         │║");
    EXPECT_EQ(row(f, 14),
              "║│   Allow students to send messages when in this class (Y/N/A).. [A]         │║");
    EXPECT_EQ(row(f, 16),
              "║│            (Y = Yes  /  N = No  /  A = Administrator's Choice)             │║");
    EXPECT_TRUE(has_row(f, "[F1]=Help  [F10]=Save Changes  [Esc]=Exit"));
    EXPECT_EQ(r.exit_code, 0);
}

TEST(tovcdesc, UnchangedDescriptionWithNewPermissionWritesOnlyThePermission) {
    class_tree t;
    t.standard();
    const auto before = t.files();
    // Description unchanged, permission Y -> n.
    const tovtest::run_result r = t.run("F10 Tab =n F10" + leave);
    EXPECT_EQ(r.exit_code, 0);
    auto after = t.files();
    const std::string info = "server/CLASSES/SMITH___.__/TOVSCI/CLASINFO.TOV";
    // Only the first byte goes from 1 to 0; the five bytes behind it must survive. The explicit
    // length is needed because the literal starts with a NUL, which would otherwise end the string
    // at once.
    EXPECT_EQ(after[info], std::string("\x00\x07rest", 6));
    // The one expected difference is put back, so that comparing the two maps proves every other
    // file unchanged, the index included.
    after[info] = before.at(info);
    EXPECT_EQ(after, before);
    // The form is shown again after the F10, before the Esc.
    ASSERT_GE(r.frames.size(), 5u);
    // Frame 0 is the list before any key, so the four keys F10, Tab, n and F10 lead to frame 4.
    EXPECT_TRUE(has_row(r.frames[4], "New Class Description.. [Grade 5 Science"));
}

TEST(tovcdesc, DescriptionThatIsNotUniqueIsRefused) {
    class_tree t;
    t.standard();
    const auto before = t.files();
    // Another teacher's class, in other letter case.
    const tovtest::run_result r = t.run(change_to("MUSIC") + " Enter" + leave);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(t.files(), before);
    // The box is looked for in all frames, because its position depends on how many keys the typed
    // text takes.
    bool shown = false;
    for (const auto& f : r.frames) shown = shown || has_row(f, "Enter a unique description.");
    EXPECT_TRUE(shown);
}

// After a refusal, the next F10 whose description is taken writes the
// permission the form shows; a refused F10 writes nothing.
TEST(tovcdesc, PermissionAfterARefusalIsWrittenWithTheNextDescriptionTaken) {
    const std::string refused = change_to("Music") + " Enter Tab =N";
    const std::string physics = " BackTab" + change_to("Physics").substr(3);
    const std::string reopen = " Esc F10";
    class_tree clean;
    clean.standard();
    const auto before = clean.files();
    clean.run("F10 Tab =N" + physics + leave);
    const auto taken = clean.files();
    ASSERT_EQ(taken.at("server/CLASSES/SMITH___.__/TOVSCI/CLASINFO.TOV"),
              std::string("\x00\x07rest", 6));
    struct {
        std::string keys;
        const std::map<std::string, std::string>& files;
        const char* reopened;
    } cases[] = {
        {refused + " F10 Enter" + reopen + leave, before, "[Y]"},  // refused again
        {refused + physics + reopen + leave, taken, "[N]"},
        {refused + physics + " F10" + reopen + leave, taken, "[N]"},
    };
    for (const auto& c : cases) {
        class_tree t;
        t.standard();
        const tovtest::run_result r = t.run(c.keys);
        EXPECT_EQ(r.exit_code, 0) << c.keys;
        EXPECT_EQ(t.files(), c.files) << c.keys;
        ASSERT_GE(r.frames.size(), 3u) << c.keys;
        const tovtest::frame& form = r.frames[r.frames.size() - 3];
        EXPECT_NE(row(form, 14).find(std::string("(Y/N/A).. ") + c.reopened), std::string::npos)
            << screen(form);
    }
}

TEST(tovcdesc, EmptyDescriptionAsksForOne) {
    class_tree t;
    t.standard();
    const auto before = t.files();
    // Blanks only count as empty; only Esc closes the box.
    const tovtest::run_result r = t.run(change_to("   ") + " Enter Esc" + leave);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(t.files(), before);
    ASSERT_GE(r.frames.size(), 3u);
    // Five from the end: behind the box on which Enter is pressed come its second showing for Esc,
    // the form, the list, and the frame after the last key.
    const tovtest::frame& box = r.frames[r.frames.size() - 5];
    EXPECT_TRUE(has_row(box, "You must provide a Class Description. [Esc] = Continue"))
        << screen(box);
    EXPECT_EQ(box.beeps.size(), 1u);  // Enter is refused
}

TEST(tovcdesc, TeacherWithoutClassesSeesTheBoxAndExitCode8) {
    class_tree t;
    // The index has an entry, but of another teacher, and SMITH's own directory exists and is
    // empty. The box must therefore come from finding no class, not from a missing file or
    // directory.
    put(t.index(), index_bytes({{"Art", "BAKER"}}));
    fs::create_directories(t.server / "CLASSES" / "SMITH___.__");
    const tovtest::run_result r = t.run("Enter Esc");
    EXPECT_EQ(r.exit_code, 8);
    ASSERT_GE(r.frames.size(), 2u);
    EXPECT_TRUE(has_row(r.frames[0], "There are no"));
    EXPECT_TRUE(has_row(r.frames[0], "[Esc] = Continue"));
    // The beep belongs to the Enter, which this box does not accept; it stays until Esc.
    EXPECT_EQ(r.frames[0].beeps.size(), 1u);
}

TEST(tovcdesc, BadParametersAndUnsetVAreRefusedBeforeAnyFile) {
    class_tree t;
    t.standard();
    const auto before = t.files();
    // Ids that climb to a parent directory, carry a path separator or a volume name, or do not fit
    // the DOS form of up to eight characters, one dot and an extension.
    const std::vector<std::string> ids = {"..",    "..\\OTHER",   "A/B",
                                          "SYS:X", "TOOLONGNAME", "A.B.C"};
    for (const std::string& id : ids) {
        const tovtest::run_result r = t.run("Esc", {id});
        EXPECT_EQ(r.exit_code, 8) << id;
        ASSERT_FALSE(r.frames.empty()) << id;
        EXPECT_TRUE(has_row(r.frames[0], "PARAMETER ERROR")) << id;
    }
    EXPECT_EQ(t.run("Esc", {}).exit_code, 8);
    auto env = t.env();
    env.erase("V");
    // The map still has its drive entries without V. An empty map would not do, because run() then
    // falls back to the full environment.
    const tovtest::run_result r = t.run("Esc", {"SMITH___.__"}, env);
    EXPECT_EQ(r.exit_code, 8);
    ASSERT_FALSE(r.frames.empty());
    EXPECT_TRUE(has_row(r.frames[0], "ENVIRONMENT ERROR"));
    // One comparison at the end covers all the runs above.
    EXPECT_EQ(t.files(), before);
}

TEST(tovcdesc, MissingIndexOffersEsc) {
    class_tree t;
    t.standard();
    fs::remove(t.index());
    // Taken after the index is removed, so the later comparison also fails if the run creates a
    // new index.
    const auto before = t.files();
    const tovtest::run_result r = t.run(change_to("Physics") + " Enter Esc");
    EXPECT_EQ(r.exit_code, 8);
    EXPECT_EQ(t.files(), before);
    // The last key is the Esc, so the frame before the last shows the box it was pressed on; one
    // frame earlier is the box that Enter answered.
    const tovtest::frame& box = r.frames[r.frames.size() - 2];
    EXPECT_TRUE(has_row(box, "[Esc]=Exit")) << screen(box);
    EXPECT_TRUE(has_row(box, "CLASSIDS.TOV")) << screen(box);
    // Enter tried again: the box came twice.
    EXPECT_TRUE(has_row(r.frames[r.frames.size() - 3], "[Esc]=Exit"));
}

TEST(tovcdesc, MissingRosterRewritesOnlyTheTeachersFile) {
    class_tree t;
    t.standard();
    // Without a roster, rewrite_targets returns the teacher's batch file alone. That is not
    // reported as an error: the run ends with 0 and the class's own files still take the new
    // description.
    fs::remove(t.class_dir() / "TOVSCI.USE");
    const tovtest::run_result r = t.run(change_to("Physics") + leave);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(slurp(t.batch_file()), user_menu("Physics", true));
    EXPECT_EQ(slurp(t.student_menu("DOEA")), user_menu("Grade 5 Science", false));
    EXPECT_EQ(slurp(t.class_dir() / "TOVSCI.ITM"), item_bytes("Physics"));
}

TEST(tovcdesc, ReadOnlyMenuFileGivesItsBoxAndExitCode8) {
    class_tree t;
    t.standard();
    fs::permissions(t.student_menu("KIML"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // No keys to leave follow the Enter, because the access error ends the program once its box is
    // closed.
    const tovtest::run_result r = t.run(change_to("Physics") + " Enter");
    EXPECT_EQ(r.exit_code, 8);
    EXPECT_EQ(slurp(t.student_menu("KIML")), user_menu("Grade 5 Science", false));
    // The roster is worked through in order and DOEA stands before KIML, so this menu was already
    // rewritten when the failure came. A change cut short is not undone.
    EXPECT_EQ(slurp(t.student_menu("DOEA")), user_menu("Physics", false));
    const tovtest::frame& box = r.frames[r.frames.size() - 2];
    EXPECT_TRUE(has_row(box, "Access Denied Error for")) << screen(box);
    // The backup name of KIML's menu, with "!" in place of the "#". A failed replacement must not
    // leave it behind.
    EXPECT_FALSE(fs::exists(t.server / "STUDENTS" / "MENUS" / "KIML____.__!"));
}

TEST(tovcdesc, BusyIndexGivesItsBoxAndExitCode8) {
    class_tree t;
    t.standard();
    const auto before = t.files();
    // Another workstation reads the index right now.
    std::uint32_t handle = 0;
    // A semaphore with an initial count of 1, taken at once by the wait with timeout 0, stays with
    // this process while the program runs. The tree must exist first, since its constructor points
    // TOV_SEMAPHORES at the scratch directory.
    ASSERT_EQ(platform::named_semaphore_open("SYS:ADMIN\\CLASSIDS.TOV", 1, &handle), 0);
    ASSERT_EQ(platform::named_semaphore_wait(handle, 0), 0);
    const tovtest::run_result r = t.run(change_to("Physics") + " Enter");
    // Closed before the checks, so that a failing one does not leave the semaphore held.
    platform::named_semaphore_close(handle);
    EXPECT_EQ(r.exit_code, 8);
    EXPECT_EQ(t.files(), before);
    const tovtest::frame& box = r.frames[r.frames.size() - 2];
    // The sentence may wrap inside the box; has_row finds it in one piece because box_text joins
    // the rows.
    EXPECT_TRUE(
        has_row(box, "Unable to protect file: SYS:ADMIN\\CLASSIDS.TOV Press any key to continue."))
        << screen(box);
}

TEST(tovcdesc, RosterPathOffTheServerIsNotRewritten) {
    class_tree t;
    t.standard();
    // A record whose path leads through a link to the home drive.
    fs::create_directories(t.server / "STUDENTS");
    // The record's path looks like one below the server directory, but the link resolves to the
    // home directory. Only a check on the resolved place can tell.
    fs::create_directory_symlink(t.root / "home", t.server / "STUDENTS" / "AWAY");
    const fs::path away = t.root / "home" / "EVE_____.__#";
    put(away, user_menu("Grade 5 Science", false));
    std::vector<std::uint8_t> roster;
    formats::encode_roster_record({"Doe, Ann", "DOEA", "\\STUDENTS\\MENUS\\DOEA____.__#"}, &roster);
    formats::encode_roster_record({"Eve, Il", "EVE", "\\STUDENTS\\AWAY\\EVE_____.__#"}, &roster);
    put(t.class_dir() / "TOVSCI.USE", std::string(roster.begin(), roster.end()));
    // The Enter closes the warning. The run then goes on to the remaining files and ends with 0,
    // as a skipped menu is no failure.
    const tovtest::run_result r = t.run(change_to("Physics") + " Enter" + leave);
    EXPECT_EQ(r.exit_code, 0);
    bool warned = false;
    for (const auto& f : r.frames) warned = warned || has_row(f, "WARNING");
    EXPECT_TRUE(warned);
    EXPECT_EQ(slurp(away), user_menu("Grade 5 Science", false));
    EXPECT_EQ(slurp(t.student_menu("DOEA")), user_menu("Physics", false));
    // The batch file lies in the home directory too, but it is the last target, which regenerate
    // does not hold to the server drive.
    EXPECT_EQ(slurp(t.batch_file()), user_menu("Physics", true));
}

// Two teachers change their classes at the same moment, while a third
// workstation still holds the index: both wait for it and both changes
// are kept, in a sorted index without doubles.
TEST(tovcdesc, TwoTeachersAtOnceKeepBothChanges) {
    class_tree t;
    t.standard();
    t.add_class("TOVART", "Music", {{"Ray, Al", "RAYA"}}, "JONES___.__");
    // The name follows from V: H:\JONES with "G.BAT" added, on the drive that env() maps to the
    // home directory.
    put(t.root / "home" / "JONESG.BAT", user_menu("Music", true, "JONES___.__", "TOVART"));
    put(t.index(),
        index_bytes({{"Art", "BAKER"}, {"Grade 5 Science", "SMITH"}, {"Music", "JONES"}}));

    std::uint32_t handle = 0;
    // The hold is on classids.bak here, whereas the test of the busy index holds CLASSIDS.TOV.
    ASSERT_EQ(platform::named_semaphore_open("SYS:ADMIN\\classids.bak", 1, &handle), 0);
    ASSERT_EQ(platform::named_semaphore_wait(handle, 0), 0);
    const struct {
        const char* teacher;
        const char* v;
        const char* description;
    } runs[] = {{"SMITH___.__", "H:\\SMITH", "Physics"}, {"JONES___.__", "H:\\JONES", "Choir"}};
    std::vector<pid_t> children;
    for (const auto& run : runs) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Without this process's share of the hold (a lock stays while
            // any copy of its descriptor is open).
            platform::named_semaphore_close(handle);
            auto env = t.env();
            env["V"] = run.v;
            // _exit ends the child without running destructors or exit handlers, so the tree and
            // the test framework are left to the parent.
            _exit(t.run(change_to(run.description) + " Esc Esc", {run.teacher}, env).exit_code);
        }
        children.push_back(pid);
    }
    // Half a second for both programs to get through their keys and reach the wait.
    usleep(500000);
    // Both still wait for the index; a platform whose scripted waits only
    // move a virtual clock has let them give up at once.
    std::vector<int> statuses(children.size(), -1);
    std::size_t early = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // With WNOHANG, waitpid returns 0 for a child that still runs and leaves its status at -1,
        // the mark used below.
        if (waitpid(children[i], &statuses[i], WNOHANG) == children[i]) ++early;
    }
    // Releasing the hold lets the two programs go on, one after the other.
    platform::named_semaphore_close(handle);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Only children not yet collected are waited for; a second waitpid on a collected one
        // would fail.
        if (statuses[i] == -1) waitpid(children[i], &statuses[i], 0);
    }
    // Skipped only if both children ended before the release and the first one gave up with exit
    // code 8. Any other early end goes on to the checks and fails there if its status is not 0.
    if (early == children.size() && WIFEXITED(statuses[0]) && WEXITSTATUS(statuses[0]) == 8) {
        GTEST_SKIP() << "semaphore waits of scripted runs are not real time on this platform";
    }
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto index = read_index(t.index());
    // Had one program written back an index read before the other's change, "Music" or "Grade 5
    // Science" would be here again. SMITH's entry also has to move from the second place to the
    // third, behind "Choir".
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0].description, "Art");
    EXPECT_EQ(index[1].description, "Choir");
    EXPECT_EQ(index[1].owner_text.substr(0, 5), "JONES");
    EXPECT_EQ(index[2].description, "Physics");
    EXPECT_EQ(index[2].owner_text.substr(0, 5), "SMITH");
    EXPECT_EQ(slurp(t.student_menu("RAYA")), user_menu("Choir", false, "JONES___.__", "TOVART"));
    EXPECT_EQ(slurp(t.student_menu("DOEA")), user_menu("Physics", false));
}

// The demo tree, run as the demo script runs it: every file that carries
// the class's description takes the new one.
TEST(tovcdesc, DemoTreeTakesANewDescription) {
    class_tree t;
    demo::demo_options o;
    o.students = 3;
    o.runs = 1;
    ASSERT_EQ(demo::generate_class(o, t.root.string()), 0);
    auto env = t.env();
    // The demo has its own teacher, so V must name that teacher's batch file and not the one env()
    // gives.
    env["V"] = demo::demo_menu_variable;
    const tovtest::run_result r = t.run(change_to("Grade 5 Physics") + " Esc Esc", {demo::demo_teacher_id}, env);
    EXPECT_EQ(r.exit_code, 0);
    std::vector<fs::path> carriers = {t.class_dir() / "TOVSCI.ITM", t.class_dir() / "S.MNU",
                                      t.class_dir() / "T.MNU", t.batch_file(), t.teacher_menu(),
                                      t.index()};
    // The student menus are taken from the same options the tree was generated with, so the list
    // of names matches the files.
    for (const demo::demo_student& s : demo::demo_roster(o)) carriers.push_back(t.student_menu(s.user_id));
    for (const fs::path& p : carriers) {
        const std::string text = slurp(p);
        EXPECT_NE(text.find("Grade 5 Physics"), std::string::npos) << p;
        // The demo's files are not built by this tree's helpers, so their bytes are not compared
        // whole. Looking for the old title as well catches a file in which only one of several
        // places was changed.
        EXPECT_EQ(text.find(demo::demo_class_title), std::string::npos) << p;
    }
}

// The files of the standard tree after a run with the keys: what a run
// that should differ from it in nothing else is compared with.
std::map<std::string, std::string> standard_files_after(const std::string& keys) {
    class_tree t;
    t.standard();
    t.run(keys);
    return t.files();
}

bool any_frame_has(const std::vector<tovtest::frame>& frames, const std::string& text) {
    for (const auto& f : frames) {
        if (has_row(f, text)) return true;
    }
    return false;
}

// A roster is outside input: a record whose path names anything but a
// user's menu file on the server drive, in a path DOS takes, gets a warning
// and is left alone; every other file is as a roster without it leaves it.
TEST(tovcdesc, RosterRecordThatNamesNoUsersMenuFileIsLeftAlone) {
    const std::string keys = change_to("Grade 5 Physics");
    const auto clean = standard_files_after(keys + leave);
    // 68 characters: the whole record up to its line end.
    const std::string deep =
        "\\STUDENTS\\MENUS\\DIR1____\\DIR2____\\DIR3____\\DIR4____\\DIR5____\\EVE.__#";
    ASSERT_EQ(deep.size(), 68u);
    const std::string index_path = "\\ADMIN\\CLASSIDS.TOV";
    for (const std::string& path : {index_path, std::string("\\STUDENTS\\MENUS\\EVE.MNU"), deep}) {
        class_tree t;
        t.standard();
        std::string native = path.substr(1);
        std::replace(native.begin(), native.end(), '\\', '/');
        if (path != index_path) put(t.server / native, user_menu("Grade 5 Science", false));
        std::vector<std::uint8_t> record;
        if (path.size() <= formats::roster_menu_path_size) {
            formats::encode_roster_record({"Eve, Il", "EVE", path}, &record);
        } else {
            record.assign(path.begin(), path.end());
            record.insert(record.end(), {'\r', '\n'});
        }
        std::string roster = slurp(t.class_dir() / "TOVSCI.USE");
        roster.append(record.begin(), record.end());
        put(t.class_dir() / "TOVSCI.USE", roster);
        auto expected = clean;
        expected["server/CLASSES/SMITH___.__/TOVSCI/TOVSCI.USE"] = roster;
        if (path != index_path) expected["server/" + native] = slurp(t.server / native);
        std::string index = slurp(t.index());
        index.replace(formats::index_record_size, 15, "Grade 5 Physics");

        const tovtest::run_result r = t.run(keys + " Enter" + leave);
        EXPECT_EQ(r.exit_code, 0) << path;
        EXPECT_EQ(t.files(), expected) << path;
        EXPECT_EQ(slurp(t.index()), index) << path;
        EXPECT_TRUE(any_frame_has(r.frames, "WARNING")) << path;
        // A word of a box keeps its first 40 characters.
        const std::string word = (path + ",").substr(0, 40);
        EXPECT_TRUE(any_frame_has(r.frames, "The menu file, " + word +
                                                " is not a user's menu file and is not changed."))
            << path;
    }
}

// The rename finds the teacher's record of the class before anything is
// written; without one the box says so, no file changes (the permission
// neither) and the class list is shown again.
TEST(tovcdesc, ClassTheIndexHoldsNoEntryForChangesNoFile) {
    const std::vector<formats::index_record> indexes[] = {
        {{"Art", "BAKER"}, {"Music", "JONES"}},
        {{"Art", "BAKER"}, {"Grade 5 Sci", "SMITH"}, {"Music", "JONES"}},
        {{"Art", "BAKER"}, {"Grade 5 Science", "SMITHSON"}, {"Music", "JONES"}},
    };
    const std::string keys =
        "F10 Tab =N BackTab" + change_to("Grade 5 Physics").substr(3) + " Enter Esc";
    for (const auto& records : indexes) {
        class_tree t;
        t.standard();
        put(t.index(), index_bytes(records));
        const auto before = t.files();
        const tovtest::run_result r = t.run(keys);
        EXPECT_EQ(r.exit_code, 0) << records[1].description;
        EXPECT_EQ(t.files(), before) << records[1].description;
        ASSERT_GE(r.frames.size(), 3u);
        const tovtest::frame& box = r.frames[r.frames.size() - 3];
        EXPECT_TRUE(has_row(box, "CLASS INDEX")) << screen(box);
        EXPECT_TRUE(has_row(box, "The class index holds no entry for this class. [Esc]=Continue"))
            << screen(box);
        const tovtest::frame& list = r.frames[r.frames.size() - 2];
        EXPECT_TRUE(has_row(list, "[F10]=Modify Highlighted")) << screen(list);
        EXPECT_EQ(row(list, 4), pane_row("Grade 5 Science"));
    }
}

// The variable V names the teacher's batch file: an empty one names none,
// and one whose path DOS cannot take is refused before any file is touched.
TEST(tovcdesc, VThatNamesNoUsableBatchFileIsRefusedBeforeAnyFile) {
    const struct {
        std::string v;
        int exit_code;
        const char* title;
        const char* text;
    } cases[] = {
        {"", 8, "ENVIRONMENT ERROR", "The menu variable V is missing."},
        {"H:\\" + std::string(57, 'S'), 8, "PARAMETER ERROR",
         "V gives a batch file path over 64 characters."},
        // V + "g.bat" of exactly 64 characters is a path DOS takes.
        {"H:\\" + std::string(56, 'S'), 0, "Modify Class Information Utility",
         "Grade 5 Science"},
    };
    for (const auto& c : cases) {
        class_tree t;
        t.standard();
        const auto before = t.files();
        auto env = t.env();
        env["V"] = c.v;
        const tovtest::run_result r = t.run("Esc", {"SMITH___.__"}, env);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.v;
        ASSERT_FALSE(r.frames.empty()) << c.v;
        EXPECT_TRUE(has_row(r.frames[0], c.title)) << screen(r.frames[0]);
        EXPECT_TRUE(has_row(r.frames[0], c.text)) << screen(r.frames[0]);
        EXPECT_EQ(t.files(), before) << c.v;
    }
}

// Every write to drive H: finds it full.
std::string full_drive;
int fill_drive(platform::file_op op, const std::string& native_path) {
    return op == platform::file_op::write && native_path.rfind(full_drive, 0) == 0
               ? platform::fault_disk_full
               : 0;
}

// A full H: while the teacher's batch file is rewritten: the box names the
// batch file, which stays as it was with no backup beside it; the students'
// menus and the index, rewritten before it, have the new description.
TEST(tovcdesc, FullHomeDriveNamesTheBatchFileInItsBox) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const std::string keys = change_to("Grade 5 Physics");
    const auto clean = standard_files_after(keys + leave);
    class_tree t;
    t.standard();
    auto expected = t.files();
    for (const fs::path& p : {t.index(), t.student_menu("DOEA"), t.student_menu("KIML")}) {
        const std::string rel = fs::relative(p, t.root).string();
        expected[rel] = clean.at(rel);
    }
    full_drive = (t.root / "home").string();
    const tovtest::scratch_dir screens("tovcdesc-screen");
    const std::string screen_path = screens.path() + "/screen";
    EXPECT_EXIT(run_in_this_process(t, keys + " Enter", fill_drive, screen_path),
                ::testing::ExitedWithCode(8), "");
    EXPECT_EQ(t.files(), expected);
    EXPECT_TRUE(any_frame_has(tovtest::read_frames(screen_path),
                              "Unable to write file: H:\\SMITHg.bat Press any key to continue."));
}

}  // namespace
}  // namespace classdesc::testing
