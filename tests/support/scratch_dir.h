// A scratch directory for one test: made fresh with a unique name under the
// system's temporary directory, or under `parent` when one is given (so tests
// of several build trees and worktrees running at once never meet), removed
// with all it holds, read-only parts included, when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tovtest {

class scratch_dir {
public:
    explicit scratch_dir(const std::string& label = "tovtest", const std::string& parent = "") {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path under = parent.empty() ? fs::temp_directory_path(ec) : fs::path(parent);
        std::string pattern = (under / (label + "-XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) {
            path_ = fs::canonical(buffer.data(), ec).string();
        }
    }
    ~scratch_dir() {
        namespace fs = std::filesystem;
        if (path_.empty()) return;
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    // The directory's canonical native path, without a final "/".
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rest) const { return path_ + "/" + rest; }

    // A subdirectory (made when missing), as a prefix ending with "/".
    std::string dir(const std::string& name) const {
        std::error_code ec;
        std::filesystem::create_directories(path_ + "/" + name, ec);
        return path_ + "/" + name + "/";
    }

private:
    std::string path_;
};

}  // namespace tovtest
