// The layer's failure switches, time-outs and host record, for tests.

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

#include "address.h"
#include "peer.h"
#include "test_switches.h"

namespace dplay8_internal {
namespace {

// Holds one process-wide state, guarded by a mutex except for two atomic time-outs, that tests
// write and the layer reads. FailCall arms a switch that ShouldFail later consults and counts
// down; RecordHost stores a record that GetLastHost copies out. The time-out setters take effect
// at the next HelloTimeout or ConnectTimeout call. Switches stay armed and the record stays kept
// until Reset, so a test that leaves them behind affects the next one.
constexpr DWORD kDefaultTimeoutMilliseconds = 5000;
// Sizes the switch array from the last call, so Close must keep the highest value in the enum: a
// call numbered above it would index past the array.
constexpr std::size_t kCallCount = static_cast<std::size_t>(dplay8_testing::Call::Close) + 1;

struct Switch {
    bool armed = false;
    int succeedFirst = 0;
};

struct TestState {
    std::mutex mutex;
    std::array<Switch, kCallCount> switches;
    std::optional<dplay8_testing::HostRecord> lastHost;
    std::atomic<DWORD> helloTimeout{kDefaultTimeoutMilliseconds};
    std::atomic<DWORD> connectTimeout{kDefaultTimeoutMilliseconds};
};

// Built at the first call, which the language makes thread-safe, so there is no order of static
// initialisation to depend on.
TestState& State() {
    static TestState state;
    return state;
}

} // namespace

bool ShouldFail(dplay8_testing::Call call) {
    TestState& state = State();
    const std::lock_guard lock(state.mutex);
    Switch& entry = state.switches[static_cast<std::size_t>(call)];
    if (!entry.armed) {
        return false;
    }
    // The count is spent before the failures start: after FailCall(call, 2) two calls pass, and
    // the third and later ones fail.
    if (entry.succeedFirst > 0) {
        --entry.succeedFirst;
        return false;
    }
    return true;
}

void RecordHost(const dplay8_testing::HostRecord& record) {
    TestState& state = State();
    const std::lock_guard lock(state.mutex);
    state.lastHost = record;
}

Clock::duration HelloTimeout() {
    return std::chrono::milliseconds(State().helloTimeout.load());
}

Clock::duration ConnectTimeout() {
    return std::chrono::milliseconds(State().connectTimeout.load());
}

} // namespace dplay8_internal

namespace dplay8_testing {

void FailCall(Call call, int succeedFirst) {
    dplay8_internal::TestState& state = dplay8_internal::State();
    const std::lock_guard lock(state.mutex);
    state.switches[static_cast<std::size_t>(call)] = {true, succeedFirst};
}

bool GetLastHost(HostRecord* record) {
    dplay8_internal::TestState& state = dplay8_internal::State();
    const std::lock_guard lock(state.mutex);
    if (!state.lastHost) {
        return false;
    }
    *record = *state.lastHost;
    return true;
}

WORD GetHostPort(IDirectPlay8Peer* peer) {
    const dplay8_internal::Peer* ours = dplay8_internal::AsPeer(peer);
    return ours != nullptr ? ours->HostPort() : 0;
}

std::string GetAddressURL(IDirectPlay8Address* address) {
    const dplay8_internal::Address* ours = dplay8_internal::AsAddress(address);
    return ours != nullptr ? dplay8_internal::FormatAddressURL(ours->Parts()) : std::string();
}

void SetHelloTimeout(DWORD milliseconds) {
    dplay8_internal::State().helloTimeout = milliseconds;
}

void SetConnectTimeout(DWORD milliseconds) {
    dplay8_internal::State().connectTimeout = milliseconds;
}

void Reset() {
    dplay8_internal::TestState& state = dplay8_internal::State();
    const std::lock_guard lock(state.mutex);
    state.switches = {};
    state.lastHost.reset();
    state.helloTimeout = dplay8_internal::kDefaultTimeoutMilliseconds;
    state.connectTimeout = dplay8_internal::kDefaultTimeoutMilliseconds;
}

} // namespace dplay8_testing
