// Holds one reference to a reference-counted object and releases it at the end of a scope.
#pragma once

namespace test_support {

template <class T> class Held {
public:
    Held() = default;
    explicit Held(T* object) : object_(object) {}
    ~Held() { Reset(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Held(Held&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    Held& operator=(Held&& other) noexcept {
        if (this != &other) {
            Reset(other.object_);
            other.object_ = nullptr;
        }
        return *this;
    }
    void Reset(T* object = nullptr) {
        if (object_ != nullptr) object_->Release();
        object_ = object;
    }
    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    // The slot for a call that hands out a reference (the old one is released first).
    T** Out() {
        Reset();
        return &object_;
    }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace test_support
