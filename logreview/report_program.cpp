#include "logreview/report_program.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "logreview/main_menu.h"
#include "logreview/startup.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/session.h"
#include "toolkit/toolkit.h"

namespace logreview {

namespace {

const char environment_error[] =
    "$tENVIRONMENT ERROR$tTeacher or class id missing.$b[Esc]=Continue.$b";
const char item_open_error[] = "$tFILE ERROR$t.ITM file could not be opened...$b[Esc]=Continue.$b";
const char item_memory_error[] =
    "$tMEMORY ERROR$tIsufficient memory for .ITM file...$b[Esc]=Continue.$b";
const char item_read_error[] = "$tFILE ERROR$tCould not read file.$b[Esc]=Continue$b";
const char close_error[] = "Unable to close file.$b[Esc]=Continue$b";
const char please_wait[] = "Please wait...";

// A block whose allocation may fail: the caller shows a memory error then.
std::unique_ptr<std::uint8_t[]> try_allocate(std::size_t size) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]);
}

void error_box(const char* text) {
    toolkit::show_message(text, std::strlen(text), '$', 'E');
    toolkit::wait_key();
    toolkit::remove_message();
}

// Reads the class description from the class item file. Returns -1 when all
// went well, otherwise the exit code after the error box.
int read_class_title(const startup_info& info, char* title) {
    // The path buffer holds 64 characters.
    std::string path = ("T:\\CLASSES\\" + info.teacher_id + "\\" + info.class_id + "\\" +
                        info.class_id + ".ITM")
                           .substr(0, platform::dos_path_size - 1);
    int handle = 0;
    // Anything but a regular file in its place cannot be opened.
    int rc = platform::dos_open_file(path, false, &handle);
    if (rc != 0) {
        error_box(item_open_error);
        return 1;
    }
    long length = 0;
    platform::dos_file_length(handle, &length);
    auto data = try_allocate(length > 0 ? static_cast<std::size_t>(length) : 0);
    if (data == nullptr) {
        platform::dos_close(handle);
        error_box(item_memory_error);
        return 0;
    }
    std::size_t got = 0;
    rc = platform::dos_read(handle, data.get(), static_cast<std::size_t>(length), &got);
    if (rc != 0) {
        platform::dos_close(handle);
        error_box(item_read_error);
        return 0;
    }
    if (platform::dos_close(handle) != 0) {
        error_box(close_error);
        return 0;
    }
    formats::class_title_from(data.get(), got, title);
    return -1;
}

}  // namespace

int prepare_class(startup_info& info) {
    std::string teacher, class_id, login;
    bool have_all = platform::get_environment("C", &class_id) &&
                    platform::get_environment("D", &teacher) &&
                    platform::get_environment("ID", &login);
    // C and D become directory names in the class path: anything but a DOS
    // name could lead the path out of the class tree.
    if (!have_all || !platform::is_dos_name(class_id) || !platform::is_dos_name(teacher)) {
        error_box(environment_error);
        return 0;
    }
    info.class_id = class_id;
    info.teacher_id = teacher;
    read_teacher_name(login, info.teacher_name);
    form_today_date(info.today_date);
    return read_class_title(info, info.class_title);
}

int run_report_program(int argc, const char* const* argv) {
    toolkit::ignore_break();
    if (toolkit::get_video_mode() != 7) {
        toolkit::set_video_mode(3);
        toolkit::set_colour(7, 1);
    } else {
        toolkit::set_colour(7, 0);
    }

    static startup_info info;
    parse_command_line(argc, argv, &info);

    int code = prepare_class(info);
    if (code < 0) {
        main_loop(info);
        toolkit::show_message(please_wait, std::strlen(please_wait), '$', 'N');
        code = 0;
    }
    return code;
}

}  // namespace logreview
