// Reading a file whole and replacing a file that others read: the new
// content goes to a backup file beside it, is flushed and then renamed over
// the old file in one step, so that no reader and no crash ever finds the
// file missing or cut.
#pragma once

#include <cstdint>
#include <string>

namespace classdesc {

// The whole file, untranslated. 0 or the DOS error code of the failed call.
int read_whole_file(const std::string& path, std::string* content);

// The backup name of a file that has none of its own, beside it: the whole
// name with the last character of its extension (or a missing one) made
// "!", so that files differing anywhere before that keep apart
// ("JONES___.__#" gives "JONES___.__!", "S.MNU" gives "S.MN!").
std::string backup_name(const std::string& path);

struct file_stamp {
    std::uint16_t date;
    std::uint16_t time;
};

// Replaces `path` by `content` through `backup`. A read-only file is not
// replaced (5). On failure the backup is removed again, the file stays as it
// was, and `failed_path` names the file the code is about.
int replace_file(const std::string& path, const std::string& backup, const std::string& content,
                 std::string* failed_path, const file_stamp* stamp = nullptr);

}  // namespace classdesc
