/*
 * Turns a directory parameter into a prefix for file names, or resolves it to a native path with
 * an error box on failure.
 */
#include "summarizer/run_directories.h"

#include "platform/dos_files.h"
#include "summarizer/messages.h"
#include "summarizer/summary_io.h"

namespace summarizer {
namespace {

bool ends_as_prefix(const std::string& parameter) {
    return !parameter.empty() && std::string("\\/:").find(parameter.back()) != std::string::npos;
}

}  // namespace

std::string directory_prefix(const std::string& parameter) {
    std::string native;
    if (ends_as_prefix(parameter) || platform::dos_native_directory(parameter, &native) != platform::dos_ok)
        return parameter;
    // A backslash is added only when the parameter has one and no "/": "C:\logs" becomes
    // "C:\logs\", while "a\b/c" and plain "logs" get "/".
    const bool backslashes = parameter.find('\\') != std::string::npos && parameter.find('/') == std::string::npos;
    return parameter + (backslashes ? '\\' : '/');
}

bool named_directory(const std::string& parameter, std::string* native) {
    const std::string directory = ends_as_prefix(parameter) ? directory_of(parameter) : parameter;
    // An empty name is refused without asking the platform and ends in the same box as a missing
    // directory.
    int rc = directory.empty() ? platform::dos_path_not_found : platform::dos_native_directory(directory, native);
    if (rc == platform::dos_ok) return true;
    if (rc == platform::dos_file_not_found) rc = platform::dos_path_not_found;
    report_file_error(parameter, rc);
    return false;
}

}  // namespace summarizer
