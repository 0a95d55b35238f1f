// CFrame: one node of a model's frame hierarchy - its name, its parent, the matrix read
// from the model file (base), the local matrix of the current time and the combined matrix
// (this frame's local matrix, then each ancestor's up to the root, row-vector order). The
// model that lists a frame owns it; parent and animation are not owned. Main thread only.
#pragma once

#include "frame/list_base.h"
#include "frame/matrix.h"

class CAnimeFrame;

inline constexpr int kFrameNameBytes = 256;

class CFrame : public CListBase {
public:
    // No parent, no animation, an empty name, the three matrices identity.
    CFrame();

    virtual const char* GetName();
    virtual CMatrix* GetMatrix(); // the combined matrix
    // Clears all 256 bytes, then copies at most 255 characters of `name` (null: empty).
    virtual void SetName(const char* name);
    // 1 when the name equals `name` exactly (case matters), else 0; null matches nothing.
    virtual int IsName(const char* name);
    virtual CFrame* SetAnimation(CAnimeFrame* animation); // not owned; returns this frame

    CFrame* GetParent() const { return parent_; }
    void SetParent(CFrame* parent) { parent_ = parent; }
    CAnimeFrame* GetAnimation() const { return animation_; }
    CMatrix& BaseMatrix() { return baseMatrix_; }
    CMatrix& LocalMatrix() { return localMatrix_; }
    CMatrix& CombinedMatrix() { return matrix_; }

private:
    CFrame* parent_ = nullptr;
    char name_[kFrameNameBytes] = {};
    CMatrix baseMatrix_;
    CMatrix matrix_;
    CMatrix localMatrix_;
    CAnimeFrame* animation_ = nullptr;
};
