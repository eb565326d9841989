/*
 * Checks that WorkerCount stays between one and the number of hardware threads and, on Linux,
 * follows the calling thread's core affinity.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/Workers.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace dm {
namespace {

TEST(Workers, AtLeastOneAndNoMoreThanTheMachineHas) {
    const int n = WorkerCount();
    EXPECT_GE(n, 1);
    // The standard library may return 0 when it cannot tell.
    if (std::thread::hardware_concurrency() > 0) {
        EXPECT_LE(n, static_cast<int>(std::thread::hardware_concurrency()));
    }
}

#if defined(__linux__)
// A process pinned to one core (taskset -c N) gets one worker.
TEST(Workers, FollowTheCoresThisThreadMayRunOn) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = WorkerCount();
    // Restored before the checks, so later tests in this thread are not left pinned and the last
    // check can see the count go back up.
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(WorkerCount(), CPU_COUNT(&before));
}
#endif

}  // namespace
}  // namespace dm
