// Fuzz target: the files the description editor reads about classes, from
// any bytes, through the editor's own readers: the class index, a class's
// permission file and its item file (as the class list reads it). The input
// is split at its first two NUL bytes into those three files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "classdesc/class_index.h"
#include "classdesc/class_list.h"
#include "classdesc/editor_paths.h"
#include "classdesc/permission.h"
#include "platform/fuzz_scratch.h"

namespace fs = std::filesystem;

namespace {

// A server tree of one teacher with one class.
const fs::path& tree() {
    static const fs::path root = [] {
        const fs::path r = platform::fuzz::scratch_dir() / "tree";
        fs::create_directories(r / "ADMIN");
        fs::create_directories(r / "CLASSES" / "TEACH" / "tov1");
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::fuzz::use_own_semaphores();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace classdesc;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\0');
    const std::size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
    const std::string index = input.substr(0, first);
    const std::string permission = first == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
    const std::string item = second == std::string::npos ? "" : input.substr(second + 1);
    // An item file that gives no bytes ends the program by design.
    if (item.empty()) return 0;

    // The tree is made once; every input rewrites its files, and a
    // permission file that the input lacks is removed.
    const fs::path& root = tree();
    const fs::path class_dir = root / "CLASSES" / "TEACH" / "tov1";
    auto put = [](const fs::path& p, const std::string& bytes) {
        if (!platform::fuzz::write_file(p, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            std::abort();
    };
    put(root / "ADMIN" / "CLASSIDS.TOV", index);
    if (first != std::string::npos) {
        put(class_dir / "CLASINFO.TOV", permission);
    } else {
        fs::remove(class_dir / "CLASINFO.TOV");
    }
    put(class_dir / "tov1.ITM", item);

    editor_paths paths;
    paths.teacher_id = "TEACH";
    paths.admin_dir = (root / "ADMIN").string() + "/";
    paths.classes_root = (root / "CLASSES").string() + "/";

    index_records records = load_index(paths);
    if (records.size() != (index.size() + formats::index_record_size - 1) / formats::index_record_size) {
        std::abort();
    }
    for (const formats::index_record& r : records) {
        if (r.description.size() > formats::index_description_size ||
            r.owner_text.size() != formats::index_owner_text_size) {
            std::abort();
        }
    }
    const char letter = read_permission(paths.class_dir("tov1"));
    if (letter != 'Y' && letter != 'N' && letter != 'A') std::abort();
    const std::vector<class_entry> classes = build_class_list(paths);
    if (classes.size() != 1 || classes[0].description.size() > 49) std::abort();
    if (!records.empty()) {
        const std::string old_description = records[0].description;
        rename_in_index(records, "TEACH", old_description, classes[0].description.substr(0, 38));
        (void)description_is_unique(records, old_description);
    }
    return 0;
}
