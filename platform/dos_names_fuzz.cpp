// Fuzz target: DOS names as the programs meet them. The input's lines are a
// search pattern and then names: the names become files of a directory,
// searched with the pattern the way the programs list logs and classes, and
// every line is also resolved as a path parameter on a mapped drive.
// A search gives only valid 8.3 names spelled as on the disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/dos_find.h"
#include "platform/dos_names.h"
#include "platform/drives.h"
#include "platform/fuzz_scratch.h"

namespace fs = std::filesystem;

namespace {

// A name Linux can hold as one directory entry.
bool is_entry_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TOV_DRIVE_FUZZ", platform::fuzz::scratch_dir().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::vector<std::string> lines = platform::fuzz::input_lines(data, size, 13, 80);
    const fs::path dir = fuzz::scratch_dir() / "DIR";
    fs::remove_all(dir);
    fs::create_directories(dir / "SUB");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (is_entry_name(lines[i])) fuzz::write_file(dir / lines[i], data, 0);
    }

    // A pattern with a directory part ("..\*") searches another directory:
    // then only the names' form is checked.
    const bool here = lines[0].find_first_of("\\/:") == std::string::npos;
    find_data found{};
    int rc = dos_find_first(dir.string() + "/" + lines[0], attr_directory, &found);
    for (int n = 0; rc == 0; rc = dos_find_next(&found)) {
        const std::string name = found.name;
        if (name != "." && name != ".." && (!is_dos_name(name) || (here && !fs::exists(dir / name)))) {
            std::abort();
        }
        if (++n > 20 && here) std::abort();
    }
    dos_find_close(&found);
    if (rc != 18 && rc != 2 && rc != 3 && rc != 15) std::abort();

    for (const std::string& line : lines) {
        (void)is_dos_name(line);
        std::string native;
        rc = resolve_path("FUZZ:\\DIR\\" + line, &native);
        if (rc != 0 && rc != 3 && rc != 15) std::abort();
        if (rc == 0 && native.empty()) std::abort();
        bool within = false;
        dos_path_within("FUZZ:\\DIR\\" + line, "FUZZ:\\DIR", &within);
        int attributes = 0;
        dos_get_attributes(line, &attributes);
    }
    return 0;
}
