// CFrame: names and matrices of one frame.

#include "render3d/frame.h"

#include <cstring>

// Keeps a frame's name in a fixed buffer and hands out its matrices and animation pointer without
// computing anything from them.
CFrame::CFrame() {
    baseMatrix_.Identity();
    matrix_.Identity();
    localMatrix_.Identity();
}

const char* CFrame::GetName() {
    return name_;
}

CMatrix* CFrame::GetMatrix() {
    return &matrix_;
}

void CFrame::SetName(const char* name) {
    std::memset(name_, 0, sizeof(name_));
    if (name == nullptr) return;
    // strncpy adds no terminator to a name that fills the limit; the cleared last byte ends it.
    std::strncpy(name_, name, sizeof(name_) - 1);
}

int CFrame::IsName(const char* name) {
    return name != nullptr && std::strcmp(name_, name) == 0 ? 1 : 0;
}

CFrame* CFrame::SetAnimation(CAnimeFrame* animation) {
    animation_ = animation;
    return this;
}
