// CAnimeFrame: the key lists of one animated frame (rotation, scale, position and matrix
// keys, each sorted by ascending time) and their lookup by time. A model lists and owns its
// animations; frames point at theirs without a reference. Main thread only.
//
// Sampling at a float time t: c = t cut toward zero picks the first key (c <= first time),
// the last key (c >= last time) or the span k, k + 1 around c; within a span the fraction
// f = (t - time k) / (time k+1 - time k) uses the whole float t, and is 0 for two keys of
// one time. Scale and position interpolate linearly, rotations by spherical interpolation of
// the conjugated quaternions, matrix keys take the nearer key (k + 1 when f > 0.5).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/list_base.h"
#include "frame/matrix.h"

inline constexpr int kAnimeFrameNameBytes = 256;

struct RotationKey {
    std::int32_t time;
    float x; // a quaternion (x, y, z, w)
    float y;
    float z;
    float w;
};
static_assert(sizeof(RotationKey) == 20);

struct VectorKey {
    std::int32_t time;
    float x;
    float y;
    float z;
};
static_assert(sizeof(VectorKey) == 16);

struct MatrixKey {
    std::int32_t time;
    CMatrix matrix;
};

class CAnimeFrame : public CListBase {
public:
    CAnimeFrame() = default;

    // Each returns a matrix that belongs to the operation: valid until its next call. Without
    // keys of the kind the result is the identity.
    virtual CMatrix* GetMatrixKey(float time);
    virtual CMatrix* GetScale(float time);
    virtual CMatrix* GetTranslation(float time);
    virtual CMatrix* GetRotation(float time);
    // The key k with key[k].time <= time <= key[k + 1].time, by halving; the search goes on
    // through the same operation. Meant for key[0].time < time < key[count - 1].time; for
    // other times, unsorted keys or fewer than two keys it still returns one of the keys.
    virtual const MatrixKey* FindMatrixKey(const MatrixKey* keys, int count, int time);
    virtual const VectorKey* FindPositionKey(const VectorKey* keys, int count, int time);
    virtual const RotationKey* FindRotationKey(const RotationKey* keys, int count, int time);
    virtual const VectorKey* FindScaleKey(const VectorKey* keys, int count, int time);

    const char* GetFrameName() const { return frameName_; }
    // At most 255 characters are kept.
    void SetFrameName(const char* name);

    // The key lists, replaced whole (the old list goes) and sorted by time (stable).
    void SetRotationKeys(std::vector<RotationKey> keys);
    void SetScaleKeys(std::vector<VectorKey> keys);
    void SetPositionKeys(std::vector<VectorKey> keys);
    void SetMatrixKeys(std::vector<MatrixKey> keys);

    int GetRotationKeyCount() const { return int(rotationKeys_.size()); }
    int GetScaleKeyCount() const { return int(scaleKeys_.size()); }
    int GetPositionKeyCount() const { return int(positionKeys_.size()); }
    int GetMatrixKeyCount() const { return int(matrixKeys_.size()); }
    const std::vector<RotationKey>& RotationKeys() const { return rotationKeys_; }
    const std::vector<VectorKey>& ScaleKeys() const { return scaleKeys_; }
    const std::vector<VectorKey>& PositionKeys() const { return positionKeys_; }
    const std::vector<MatrixKey>& MatrixKeys() const { return matrixKeys_; }

private:
    char frameName_[kAnimeFrameNameBytes] = {};
    std::vector<RotationKey> rotationKeys_;
    std::vector<VectorKey> scaleKeys_;
    std::vector<VectorKey> positionKeys_;
    std::vector<MatrixKey> matrixKeys_;
};
