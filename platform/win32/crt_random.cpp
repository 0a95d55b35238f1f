// The Windows C run-time's rand and srand: a linear congruential generator with 15-bit
// results. glibc's rand returns 31 bits and a different sequence, so it is never used.

#include <atomic>
#include <cstdint>

#include "win32/win32.h"

namespace {

constexpr std::uint32_t kMultiplier = 214013;
constexpr std::uint32_t kIncrement = 2531011;

// One state for the process; the run-time starts as if seeded with 1.
std::atomic<std::uint32_t> state{1};

} // namespace

int crt_rand() {
    std::uint32_t current = state.load(std::memory_order_relaxed);
    std::uint32_t next = 0;
    // Each call takes exactly one step, also when threads call at once.
    do {
        next = current * kMultiplier + kIncrement;
    } while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void crt_srand(unsigned int seed) {
    state.store(seed, std::memory_order_relaxed);
}
