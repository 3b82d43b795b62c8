/*
 * Finds the installed help directory from the program's own path, once, and keeps the answer, even
 * an empty one, for the rest of the run.
 */
#include "platform/program_files.h"

#include <filesystem>
#include <system_error>

namespace platform {

const std::string& installed_help_directory() {
    static const std::string directory = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path program = fs::read_symlink("/proc/self/exe", ec);
        if (ec) {
            return std::string();
        }
        // For example, /opt/x/bin/program gives /opt/x/share/tov/help.
        fs::path help = program.parent_path().parent_path() / "share" / "tov" / "help";
        return fs::is_directory(help, ec) ? help.string() : std::string();
    }();
    return directory;
}

}  // namespace platform
