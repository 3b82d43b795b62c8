// Helpers of the platform tests: a scratch directory that is the working
// directory for one test, environment variables set for one test, and the
// shared file helpers.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <climits>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace platform::testing {

// Sets (or with nullptr unsets) a variable and puts it back afterwards.
class scoped_env {
public:
    scoped_env(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    scoped_env(const char* name, const std::string& value) : scoped_env(name, value.c_str()) {}
    ~scoped_env() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A fresh directory (canonical path) that is the working directory while the
// object lives; no TOV_DRIVE_ variable of the outer environment leaks in.
class temp_dir {
public:
    temp_dir() : dir_("tov-platform") {
        path_ = dir_.path();
        char cwd[PATH_MAX];
        old_cwd_ = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/";
        if (!path_.empty() && chdir(path_.c_str()) != 0) {
            path_.clear();
        }
        for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
            if (std::strncmp(*e, "TOV_DRIVE_", 10) == 0) {
                const char* eq = std::strchr(*e, '=');
                if (eq != nullptr) {
                    saved_drives_.emplace_back(std::string(*e, static_cast<std::size_t>(eq - *e)), eq + 1);
                }
            }
        }
        for (const auto& [name, value] : saved_drives_) {
            unsetenv(name.c_str());
        }
    }
    ~temp_dir() {
        if (chdir(old_cwd_.c_str()) != 0) {
            // Nothing more can be done; the next test makes its own directory.
        }
        for (const auto& [name, value] : saved_drives_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rest) const { return path_ + "/" + rest; }

private:
    tovtest::scratch_dir dir_;
    std::string path_;
    std::string old_cwd_;
    std::vector<std::pair<std::string, std::string>> saved_drives_;
};

using tovtest::read_text;
using tovtest::write_file;
// The name the platform tests have always read files by.
inline std::string read_file(const std::string& path) { return tovtest::read_text(path); }

inline void make_dirs(const std::string& path) {
    std::string sofar;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            mkdir(path.substr(0, i).c_str(), 0777);
        }
    }
}

}  // namespace platform::testing
