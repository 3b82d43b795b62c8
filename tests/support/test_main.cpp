// The main of every test program: GoogleTest, with the named semaphores of
// this process and of the programs it runs in a directory of its own, so that
// tests running at the same time never hold each other's semaphores.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tovtest::scratch_dir semaphores("tovtest-semaphores");
    setenv("TOV_SEMAPHORES", semaphores.path().c_str(), 1);
    return RUN_ALL_TESTS();
}
