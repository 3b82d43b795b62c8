// The main of every test program: GoogleTest, with the named semaphores of
// this process and of the programs it runs in a directory of its own, so that
// tests running at the same time never hold each other's semaphores. A death
// test's child, started anew from the same program, keeps its parent's.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

constexpr const char* semaphores_label = "tovtest-semaphores";

bool made_by_a_test_main(const char* dir) {
    return dir != nullptr && std::string(dir).find(std::string("/") + semaphores_label + "-") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<tovtest::scratch_dir> semaphores;
    if (!made_by_a_test_main(std::getenv("TOV_SEMAPHORES"))) {
        semaphores = std::make_unique<tovtest::scratch_dir>(semaphores_label);
        setenv("TOV_SEMAPHORES", semaphores->path().c_str(), 1);
    }
    return RUN_ALL_TESTS();
}
