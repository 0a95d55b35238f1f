// The call recorder: one process-wide slot that devices and Direct3D objects report to.

#include <atomic>
#include <bit>
#include <cstring>

#include "d3d8/d3d8_testing.h"
#include "device.h"

namespace d3d8_internal {
namespace {

// Captures the Direct3D calls that the process reports. Constructing a CallRecorder publishes it
// in this atomic slot, the Record functions hand calls to whatever the slot holds, and the
// recorder appends them to a list under its own mutex. While the slot is empty the Record
// functions keep nothing, so the reporting code needs no condition of its own.
std::atomic<d3d8_testing::CallRecorder*> g_recorder{nullptr};

} // namespace

bool Recording() {
    return g_recorder.load(std::memory_order_acquire) != nullptr;
}

void RecordCall(d3d8_testing::RecordedCall call) {
    if (d3d8_testing::CallRecorder* recorder = g_recorder.load(std::memory_order_acquire)) {
        recorder->Add(std::move(call));
    }
}

// Hands the result back unchanged, so that a method can report and return in one statement.
HRESULT Record(const char* name, std::initializer_list<std::uint64_t> args, HRESULT result) {
    if (Recording()) RecordCall({name, args, result, {}, {}});
    return result;
}

void RecordDraw(const char* name, std::initializer_list<std::uint64_t> args, HRESULT result,
                const void* data, std::size_t bytes, const void* indices, std::size_t indexBytes) {
    if (!Recording()) return;
    d3d8_testing::RecordedCall call{name, args, result, {}, {}};
    // The bytes are copied because the caller may reuse its arrays after the draw; a null pointer
    // leaves the vector empty.
    if (data != nullptr) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        call.data.assign(p, p + bytes);
    }
    if (indices != nullptr) {
        const auto* p = static_cast<const std::uint8_t*>(indices);
        call.indices.assign(p, p + indexBytes);
    }
    RecordCall(std::move(call));
}

std::uint64_t FloatBits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

} // namespace d3d8_internal

namespace d3d8_testing {

CallRecorder::CallRecorder() {
    d3d8_internal::g_recorder.store(this, std::memory_order_release);
}

CallRecorder::~CallRecorder() {
    // The slot is cleared only while it still holds this recorder, so one constructed later stays
    // installed.
    CallRecorder* expected = this;
    d3d8_internal::g_recorder.compare_exchange_strong(expected, nullptr);
}

std::vector<RecordedCall> CallRecorder::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordedCall> CallRecorder::CallsNamed(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedCall> named;
    for (const RecordedCall& call : calls_) {
        if (call.name == name) named.push_back(call);
    }
    return named;
}

void CallRecorder::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void CallRecorder::Add(RecordedCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

} // namespace d3d8_testing
