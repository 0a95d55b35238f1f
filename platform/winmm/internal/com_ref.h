// One reference to a COM-shaped object of another platform library, released with its owner.
#pragma once

#include <utility>

namespace winmm_internal {

template <class T> class ComRef {
public:
    ComRef() = default;
    ~ComRef() { Reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // The slot a creating call fills (whatever was held is released first).
    T** Put() {
        Reset();
        return &object_;
    }
    // For calls that hand out an untyped pointer to the interface asked for.
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    void Reset() {
        if (object_ != nullptr) {
            std::exchange(object_, nullptr)->Release();
        }
    }

private:
    T* object_ = nullptr;
};

} // namespace winmm_internal
