/*
 * Opens one name through two handles and checks that a wait on the second fails until the first
 * has signalled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolkit/semaphore.h"

namespace toolkit {

namespace {

TEST(Semaphore, OneHolderAtATimeAndTheNameStaysPlain) {
    char name[] = "JONES___.__@";
    std::uint32_t first = 0, second = 0;
    ASSERT_EQ(semaphore_open(name, 1, &first), 0);
    EXPECT_STREQ(name, "JONES___.__@");
    ASSERT_EQ(semaphore_open(name, 1, &second), 0);
    EXPECT_EQ(semaphore_wait(first, 0), 0);
    EXPECT_NE(semaphore_wait(second, 2), 0);  // held: times out
    EXPECT_EQ(semaphore_signal(first), 0);
    // The signal brought the count back to 1, so the same wait that failed before now succeeds.
    EXPECT_EQ(semaphore_wait(second, 2), 0);
    EXPECT_EQ(semaphore_signal(second), 0);
    EXPECT_EQ(semaphore_close(first), 0);
    EXPECT_EQ(semaphore_close(second), 0);
}

}  // namespace

}  // namespace toolkit
