// The export: the roster, a parent report for every student with a run in
// the period, and both grids of every lesson of every summary, each saved
// in every format asked for that it has a form for. Problems are batch
// lines on standard error; the run goes on past them.
#include "logreview/export_run.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "logreview/class_selection.h"
#include "logreview/export_names.h"
#include "logreview/export_options.h"
#include "logreview/key_box.h"
#include "logreview/parent_report_output.h"
#include "logreview/report_build.h"
#include "logreview/report_file_kind.h"
#include "logreview/report_output_internal.h"
#include "logreview/report_program.h"
#include "logreview/roster_report.h"
#include "logreview/summary_flow.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/file_replacement.h"
#include "platform/report_document.h"
#include "platform/drives.h"
#include "platform/session.h"

namespace logreview {
namespace {

// A folder of the export, made when it is missing; one that is there is
// written into, and one that cannot be made shows at its first file.
void make_folder(const std::string& path) { static_cast<void>(platform::dos_make_directory(path)); }

// The export's directory with every missing folder on its way, as mkdir -p.
void make_folders(const std::string& path) {
    // The search starts at index 1, so a leading slash does not yield an empty folder name: "/a/b"
    // makes "/a" here and "/a/b" after the loop.
    for (std::size_t at = path.find_first_of("/\\", 1); at != std::string::npos;
         at = path.find_first_of("/\\", at + 1)) {
        make_folder(path.substr(0, at));
    }
    make_folder(path);
}

// One summary file as the export walks it.
struct program_plan {
    program_entry program;
    std::string folder;  // the summary's file name without ".SUM"
    // Read once while planning; the lesson reports of this summary borrow it by pointer, so the
    // plan must outlive them.
    std::vector<formats::roster_id> roster;
    std::vector<unit_entry> units;
};

// Carries one export from reading the class to the index page. run() plans first and saves
// afterwards, so the total for the progress line is known before the first report. Failures set
// failed_, which is never cleared, and decide the exit code at the end. The request and the
// startup_info are held by reference and must outlive the object.
class export_run {
public:
    export_run(const export_request& request, startup_info& info) : request_(request), info_(info) {}

    int run() {
        roster_report roster;
        const bool roster_read = build_roster_report(info_, &roster) == 0;
        class_lists lists;
        const bool class_read = collect_class(info_, request_.period, lists) == 0;
        // A failed roster or class read does not stop the run; what the lists hold is still
        // exported.
        if (!roster_read || !class_read) failed_ = true;
        std::vector<program_plan> programs = plan_programs();
        // Must match the report_done calls below. With a roster, 3 logs and 2 units of 4 lessons
        // each, the total is 1 + 3 + 2 * 4 + 2 * 4 = 20.
        total_ = (roster_read ? 1 : 0) + lists.with_logs.size();
        for (const program_plan& p : programs) {
            // Two for each lesson, since export_program makes an 'M' and an 'S' grid.
            for (const unit_entry& u : p.units) total_ += 2 * u.lessons.size();
        }
        if (roster_read) {
            save(roster_report_text(roster), request_.directory, "roster");
            report_done();
        }
        for (std::size_t i : lists.with_logs) {
            export_parent_report(lists.entries[i]);
            report_done();
        }
        for (const program_plan& p : programs) export_program(p);
        // Comes last, because index_ is filled by the saves above.
        write_index();
        // The progress line ends in a carriage return, so without this newline the next output
        // would overwrite it.
        if (showing_progress_) platform::write_error_bytes("\n", 1);
        return failed_ ? export_incomplete : export_done;
    }

private:
    const export_request& request_;
    startup_info& info_;
    // Filled by plan_programs and lent by pointer to each lesson report, so planning has to come
    // before export_program.
    student_entries students_;
    bool failed_ = false;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
    bool showing_progress_ = false;
    std::vector<platform::indexed_report> index_;

    void problem(const std::string& text) {
        failed_ = true;
        platform::write_batch_message(text);
    }

    // "Reports: 12 of 31" on a terminal, overwritten by the next line.
    void report_done() {
        // Counts reports dealt with, whether or not they could be saved, so the count moves on
        // past a failure.
        ++done_;
        // Redirected error output gets the problem lines without the progress text.
        if (!platform::standard_error_is_terminal()) return;
        const std::string line = "Reports: " + std::to_string(done_) + " of " + std::to_string(total_) + "\r";
        platform::write_error_bytes(line.data(), line.size());
        showing_progress_ = true;
    }


    // The report in every format asked for that it has a form for, as
    // folder/stem.EXT.
    void save(const report_text& text, const std::string& folder, const std::string& stem) {
        for (const std::string& format : request_.formats) {
            const std::string path = folder + "/" + stem + "." + format;
            // A format other than the pages format that is still classed as pages has no form in
            // this report; saving it would put plain pages under the wrong extension.
            if (format != pages_extension &&
                report_file_kind_of(path, offers_of(text)) == report_file_kind::pages) {
                continue;  // no such form of this report
            }
            // The body file is one open handle shared by the formats, so it is rewound before each
            // save; otherwise the second format would start where the first one stopped.
            if (text.body_file != 0) {
                long ignored = 0;
                platform::dos_seek(text.body_file, 0, platform::seek_set, &ignored);
            }
            const int rc = save_report_file(text, path);
            if (rc == 0) note_written(text, folder, stem + "." + format);
            // A negative result means the output file was not opened; a positive one is an error
            // code that file_error_text can put into words.
            if (rc < 0) {
                problem(path + ": Output file cannot be opened.");
            } else if (rc > 0) {
                problem(path + ": " + file_error_text(rc, path));
            }
        }
    }

    // A file written, for the index page: under the folder it went to,
    // relative to the export's directory, with the report's title.
    void note_written(const report_text& text, const std::string& folder, const std::string& file) {
        // The folder has to begin with the export's directory. With directory "out", "out/parents"
        // gives "parents", the added 1 skipping the slash; "out" itself gives an empty section,
        // and the link is then the bare file name.
        std::string section = folder.size() > request_.directory.size() ? folder.substr(request_.directory.size() + 1) : "";
        const std::string relative = section.empty() ? file : section + "/" + file;
        if (section.empty()) section = "roster";
        const std::string name =
            platform::cp437_to_utf8(text.document_title.empty() ? file.substr(0, file.rfind('.')) : text.document_title);
        // The formats of one report are saved one after another, so comparing with the last entry
        // is enough to gather them: "roster.txt" and "roster.html" become two files of one entry.
        if (index_.empty() || index_.back().section != section || index_.back().name != name) {
            index_.push_back(platform::indexed_report{.section = section, .name = name, .files = {}});
        }
        index_.back().files.push_back(relative);
    }

    // DIR/index.html, linking every report written, when web pages are
    // among the formats; written beside and put in place as every report.
    void write_index() {
        if (std::find(request_.formats.begin(), request_.formats.end(), "html") == request_.formats.end()) return;
        const std::string path = request_.directory + "/index.html";
        const std::string page = platform::report_index_html(
            platform::cp437_to_utf8("Reports of class " + info_.class_id + ": " + std::string(info_.class_title)), index_);
        platform::file_replacement file;
        int rc = platform::dos_begin_replacement(path, false, &file);
        if (rc != 0) {
            problem(path + ": Output file cannot be opened.");
            return;
        }
        std::size_t written = 0;
        rc = platform::dos_write(file.handle, page.data(), page.size(), &written);
        // A write can succeed and still take fewer bytes than asked, as on a full disk; that
        // counts as an error too.
        if (rc == 0 && written != page.size()) rc = platform::short_transfer;
        // The replacement is ended after a failed write as well, and is told which case it is. Its
        // own error is kept only when no earlier one exists.
        if (const int end = platform::dos_end_replacement(&file, rc == 0); rc == 0) rc = end;
        if (rc != 0) problem(path + ": " + file_error_text(rc, path));
    }

    // The file stem of the student's log as the directory holds it.
    std::string log_stem(const std::string& entry) {
        const std::string path = log_path(info_, entry);
        std::string native;
        // Without a native path the stem is worked out from the roster entry instead.
        if (platform::resolve_path(path, &native) != 0) return log_file_stem(student_entry(entry));
        const std::string name = native.substr(native.rfind('/') + 1);
        // Drops the closing "@" of the log's name: a path ending in "/ab12@" gives "ab12".
        return name.substr(0, name.size() - 1);
    }

    void export_parent_report(const std::string& entry) {
        parent_report report;
        log_reader reader;
        reader.path = log_path(info_, entry);
        const build_outcome outcome = build_report(reader, filter_of(request_.period), report);
        // A built or damaged report goes on to be saved. The other outcomes return early, and each
        // discards the report file first.
        switch (outcome) {
            case build_outcome::built:
                break;
            case build_outcome::damaged:
                // Named as the viewer names it; what was read is saved.
                failed_ = true;
                show_damaged_report_box(display_name(student_entry(entry)));
                break;
            // Adds no message, since collect_class has already named students whose log cannot be
            // opened.
            case build_outcome::log_not_opened:
                failed_ = true;
                discard_report_file(report);
                return;
            case build_outcome::log_not_read:
                problem(reader.path + ": Could not read file.");
                discard_report_file(report);
                return;
            case build_outcome::report_file:
                problem(report.file_error == report_file_error::create ? "Report file could not be opened."
                                                                       : "Could not write to report file.");
                discard_report_file(report);
                return;
        }
        report_heading heading = student_heading(info_, entry);
        heading.period = request_.period.period_text;
        const std::vector<std::string> header = parent_report_header(heading);
        const std::string folder = request_.directory + "/parents";
        make_folder(folder);
        report_text text = parent_report_text(heading, header, report);
        // The text keeps a pointer to this local, so it must live until save returns.
        const platform::report_document document = parent_report_document(heading);
        text.document = &document;
        save(text, folder, log_stem(entry));
        // Only after the save, which may still read the body from the report file in each format.
        if (discard_report_file(report) != 0) problem("Unable to delete report file " + report.file_path + ".");
    }

    // Every summary with its units and lessons; one that cannot be read is
    // named and left out.
    std::vector<program_plan> plan_programs() {
        std::vector<program_plan> plans;
        // The lesson grids need the students, so without them no summary is planned.
        if (!read_report_students(info_, &students_)) {
            failed_ = true;
            return plans;
        }
        std::vector<program_entry> programs;
        std::vector<std::string> unreadable;
        const int status = collect_programs(info_.data_directory, "*.SUM", &programs, &unreadable);
        for (const std::string& name : unreadable) problem("Summary file " + name + " could not be read.");
        if (status != 0) {
            problem(std::string(info_.data_directory) + ": " + file_error_text(status, info_.data_directory));
            return plans;
        }
        sort_programs(&programs);
        for (const program_entry& program : programs) {
            program_plan plan{program, program.summary_file_name, {}, {}};
            // "MATH.SUM" becomes the folder "MATH".
            const std::size_t dot = plan.folder.rfind('.');
            if (dot != std::string::npos) plan.folder.resize(dot);
            plan.folder = file_name_part(plan.folder);
            int handle = 0;
            const std::string path = std::string(info_.data_directory) + program.summary_file_name;
            if (open_summary(path, &handle) != 0) {
                problem("Summary file " + program.summary_file_name + " could not be read.");
                continue;
            }
            // The source works through the address of the handle, so the handle must stay in scope
            // and open while the source is used.
            const summary_source source = file_source(&handle);
            // A plan is kept only when both its roster and its units were read; a summary dropped
            // here adds nothing to the total.
            if (read_summary_roster(source, &plan.roster) != 0) {
                problem(program.summary_file_name + ": Error finding Student information");
            } else if (read_units_and_lessons(source, &plan.units) != 0) {
                problem(program.summary_file_name + ": Error finding Unit and Lesson information");
                plan.units.clear();
            } else {
                plans.push_back(std::move(plan));
            }
            // Reached from all three branches above. The summary is opened again when it is
            // exported, so the plans hold no open handles.
            platform::dos_close(handle);
        }
        return plans;
    }

    void export_program(const program_plan& plan) {
        int handle = 0;
        if (open_summary(std::string(info_.data_directory) + plan.program.summary_file_name, &handle) != 0) {
            problem("Summary file " + plan.program.summary_file_name + " could not be read.");
            return;
        }
        const summary_source source = file_source(&handle);
        // One set of names for each summary, as each has its own folder. Ids that read "3" and
        // "12" give "3-12", and a second lesson with the same text gets "3-12~2".
        folder_names names;
        for (const unit_entry& unit : plan.units) {
            for (const lesson_entry& lesson : unit.lessons) {
                const std::string stem =
                    names.take(file_name_part(number_text(unit.unit_id)) + "-" + file_name_part(number_text(lesson.lesson_id)));
                // Both grids share one stem without clashing, because they go to different top
                // folders.
                for (const char kind : {'M', 'S'}) {
                    // The choice holds addresses of this function's source and of the plan, so it
                    // is good for this call only.
                    export_lesson({kind, &info_, &students_, &plan.roster, &source, &plan.program.program_title,
                                   &unit, &lesson},
                                  plan, stem);
                    report_done();
                }
            }
        }
        platform::dos_close(handle);
    }

    void export_lesson(const lesson_choice& choice, const program_plan& plan, const std::string& stem) {
        lesson_report_parts parts;
        // Built before the folders are made, so a lesson that fails leaves no empty folder behind.
        if (build_lesson_report(choice, &parts) != 0) {
            problem(plan.program.summary_file_name + ": Error accessing activity information");
            return;
        }
        const std::string top = request_.directory + (choice.report_kind == 'M' ? "/mastered" : "/summary");
        // One folder level is made at a time, so the top one has to come first.
        make_folder(top);
        make_folder(top + "/" + plan.folder);
        save(lesson_report_text(parts), top + "/" + plan.folder, stem);
    }
};

}  // namespace

int run_export(int argc, const char* const* argv) {
    static startup_info info;
    // The date must be set before the parsing, which uses it to fill period dates that were not
    // given.
    form_today_date(info.today_date);
    export_request request;
    if (const std::string error = parse_export_request(argc, argv, info.today_date, &request); !error.empty()) {
        platform::write_batch_message(error);
        return export_parameter_error;
    }
    // parse_command_line gets the arguments without the export options, as in an interactive run.
    // The pointers refer to strings inside the request, so its list must not change while they are
    // used.
    std::vector<const char*> positional;
    for (const std::string& p : request.positional) positional.push_back(p.c_str());
    parse_command_line(static_cast<int>(positional.size()), positional.data(), &info);
    // A negative result means the class is ready; zero or more ends the run.
    if (prepare_class(info) >= 0) return export_parameter_error;
    // Done after the checks above, so a parameter or start-up failure creates no directory.
    make_folders(request.directory);
    return export_run(request, info).run();
}

}  // namespace logreview
