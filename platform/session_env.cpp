/*
 * Answers queries about the environment, fixing the run mode at the first one.
 */
#include <cstdlib>

#include "platform/scripted.h"
#include "platform/session.h"

namespace platform {

bool scripted_mode() {
    // Being set is enough; an empty value counts too.
    static const bool scripted = std::getenv("TOV_KEYS") != nullptr;
    return scripted;
}

bool get_environment(const char* name, std::string* value) {
    const char* v = std::getenv(name);
    if (v == nullptr) {
        return false;
    }
    *value = v;
    return true;
}

}  // namespace platform
