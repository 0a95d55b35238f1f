/*
 * Checks that crt_srand and crt_rand repeat the number sequence of the Windows C runtime, stay
 * within its range and share one state between threads. Each test seeds first, since that state
 * outlives a test.
 */
#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "win32/win32.h"

namespace {

TEST(CrtRandom, FollowsTheWindowsSequence) {
    crt_srand(1);
    const std::vector<int> expected{41, 18467, 6334, 26500, 19169};
    std::vector<int> got;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        got.push_back(crt_rand());
    }
    EXPECT_EQ(got, expected);

    // Seeding again restarts the sequence; seed 0 starts from the increment alone.
    crt_srand(1);
    EXPECT_EQ(crt_rand(), 41);
    crt_srand(0);
    // The state becomes 0 * 214013 + 2531011, and its bits from 16 up give 38. Seed 1 gives
    // 2745024 in the same way, hence 41.
    EXPECT_EQ(crt_rand(), 38);
}

TEST(CrtRandom, StaysWithinFifteenBitsAndReachesBothEnds) {
    crt_srand(12345);
    int lowest = CRT_RAND_MAX;
    int highest = 0;
    // About six draws for each of the 32768 values. The seed is fixed, so reaching both ends does
    // not depend on luck.
    for (int i = 0; i < 200000; ++i) {
        const int value = crt_rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, CRT_RAND_MAX);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, CRT_RAND_MAX);
}

TEST(CrtRandom, ThreadsShareOneSequenceWithoutLosingSteps) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 5000;
    crt_srand(7);
    std::vector<int> sequential;
    for (int i = 0; i < kThreads * kPerThread; ++i) {
        sequential.push_back(crt_rand());
    }

    crt_srand(7);
    // Sized before the threads start, so each one appends to its own vector and the outer one
    // never moves.
    std::vector<std::vector<int>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kPerThread; ++i) {
                drawn[t].push_back(crt_rand());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::vector<int> together;
    for (const auto& part : drawn) {
        together.insert(together.end(), part.begin(), part.end());
    }
    // Which thread gets which number is open, so both sides are sorted. A step taken twice would
    // repeat one value and leave out the last of the sequence.
    std::sort(together.begin(), together.end());
    std::sort(sequential.begin(), sequential.end());
    EXPECT_EQ(together, sequential);
}

} // namespace
