// Holds one reference to a reference-counted object and releases it at the end of a scope.
#pragma once

namespace d3dx8_internal {

template <class T> class Held {
public:
    Held() = default;
    explicit Held(T* object) : object_(object) {}
    ~Held() { Reset(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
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
    // Gives the reference away.
    T* Detach() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace d3dx8_internal
