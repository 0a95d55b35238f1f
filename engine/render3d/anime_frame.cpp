// CAnimeFrame: key search and sampling.

#include "render3d/anime_frame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "d3dx8/d3dx8.h"

namespace {

// The integer part of a time (cut toward zero), held to the range of int; NaN is 0.
int WholeTime(float time) {
    // Only NaN differs from itself. It has to be caught first, because it fails both range tests
    // below and its conversion to int is undefined.
    if (!(time == time)) return 0;
    // As a float this limit is 2147483648, one above INT_MAX. The next smaller float is
    // 2147483520, so whatever passes the test fits an int.
    if (time >= 2147483647.0f) return INT_MAX;
    if (time <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(time);
}

// Where a time falls in a key list: one key (first or last) or a span k, k + 1 with its
// fraction.
struct Sample {
    int key = 0; // the key used alone, or the first of the span
    bool span = false;
    float fraction = 0.0f;
};

// Turns a time into key indices for the four samplers. An empty list also gives key 0, which names
// no element, so callers must test for an empty list first.
template <class Key, class Find>
Sample Locate(const std::vector<Key>& keys, float time, Find find) {
    Sample s;
    const int count = int(keys.size());
    const int c = WholeTime(time);
    // The count is tested first, since front() on an empty list is undefined.
    if (count <= 1 || c <= keys.front().time) return s;
    if (c >= keys.back().time) {
        s.key = count - 1;
        return s;
    }
    const Key* found = find(keys.data(), count, c);
    // The search returns a key of the list; a span needs one after it.
    s.key = std::clamp(int(found - keys.data()), 0, count - 2);
    s.span = true;
    const float t0 = float(keys[std::size_t(s.key)].time);
    const float t1 = float(keys[std::size_t(s.key) + 1].time);
    // The search used the whole number, but the fraction uses the full time: between keys at 10
    // and 20, time 12.5 searches with 12 and gives 0.25. Two keys of one time would divide by
    // zero, hence the test.
    s.fraction = t1 > t0 ? (time - t0) / (t1 - t0) : 0.0f;
    return s;
}

// Halving search: the key k with key[k].time <= time <= key[k + 1].time; `again` continues
// the search through the object's own operation.
template <class Key, class Again>
const Key* Halve(const Key* keys, int count, int time, Again again) {
    // This also ends the search: both halves passed on below are shorter than the current list, so
    // it shrinks to a single key at the latest.
    if (keys == nullptr || count <= 1) return keys;
    // With times 0, 10, 20, 30, 40 and time 35, h is 2 and key 3 (30) is still too early, so the
    // search goes on in 30, 40. There h is 1, 40 is too late, and the remaining key 30 is the
    // answer.
    const int h = count / 2;
    if (time >= keys[h].time) {
        // The end of the list is tested before keys[h + 1] is read.
        if (h + 1 >= count || keys[h + 1].time >= time) return keys + h;
        return again(keys + h + 1, count - h - 1);
    }
    // Key h is already too late, so the start of the span lies among the h keys before it.
    return again(keys, h);
}

// For a unit quaternion this is the inverse rotation.
D3DXQUATERNION Conjugate(const RotationKey& k) {
    return D3DXQUATERNION{-k.x, -k.y, -k.z, k.w};
}

} // namespace

void CAnimeFrame::SetFrameName(const char* name) {
    // strncpy writes no terminator when it fills its limit. Clearing the whole buffer and copying
    // at most 255 bytes keeps the last byte zero; a null name leaves the name empty.
    std::memset(frameName_, 0, sizeof(frameName_));
    if (name != nullptr) std::strncpy(frameName_, name, sizeof(frameName_) - 1);
}

void CAnimeFrame::SetRotationKeys(std::vector<RotationKey> keys) {
    // The search relies on ascending times. Keys of one time keep the order they were passed in.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    rotationKeys_ = std::move(keys);
}

void CAnimeFrame::SetScaleKeys(std::vector<VectorKey> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    scaleKeys_ = std::move(keys);
}

void CAnimeFrame::SetPositionKeys(std::vector<VectorKey> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    positionKeys_ = std::move(keys);
}

void CAnimeFrame::SetMatrixKeys(std::vector<MatrixKey> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    matrixKeys_ = std::move(keys);
}

const MatrixKey* CAnimeFrame::FindMatrixKey(const MatrixKey* keys, int count, int time) {
    // The lambda calls the virtual method again, so an override in a derived class takes part in
    // the further halving.
    return Halve(keys, count, time,
                 [&](const MatrixKey* k, int n) { return FindMatrixKey(k, n, time); });
}

const VectorKey* CAnimeFrame::FindPositionKey(const VectorKey* keys, int count, int time) {
    return Halve(keys, count, time,
                 [&](const VectorKey* k, int n) { return FindPositionKey(k, n, time); });
}

const RotationKey* CAnimeFrame::FindRotationKey(const RotationKey* keys, int count, int time) {
    return Halve(keys, count, time,
                 [&](const RotationKey* k, int n) { return FindRotationKey(k, n, time); });
}

const VectorKey* CAnimeFrame::FindScaleKey(const VectorKey* keys, int count, int time) {
    return Halve(keys, count, time,
                 [&](const VectorKey* k, int n) { return FindScaleKey(k, n, time); });
}

CMatrix* CAnimeFrame::GetMatrixKey(float time) {
    // One matrix serves all objects, not one per frame: the same call on another CAnimeFrame
    // overwrites an earlier result, so use or copy it first.
    static CMatrix result;
    if (matrixKeys_.empty()) return &result.Identity();
    const Sample s = Locate(matrixKeys_, time, [this](const MatrixKey* k, int n, int c) {
        return FindMatrixKey(k, n, c);
    });
    // A fraction of exactly 0.5 keeps the earlier key: with keys at 10 and 20, time 15 takes the
    // first and 15.1 the second.
    const int key = s.span && s.fraction > 0.5f ? s.key + 1 : s.key;
    result = matrixKeys_[std::size_t(key)].matrix;
    return &result;
}

CMatrix* CAnimeFrame::GetScale(float time) {
    static CMatrix result;
    if (scaleKeys_.empty()) return &result.Identity();
    const Sample s = Locate(scaleKeys_, time, [this](const VectorKey* k, int n, int c) {
        return FindScaleKey(k, n, c);
    });
    const VectorKey& a = scaleKeys_[std::size_t(s.key)];
    // Outside a span the key may be the last one, so the return has to come before key + 1 is
    // read.
    if (!s.span) return &result.Scaling(a.x, a.y, a.z);
    const VectorKey& b = scaleKeys_[std::size_t(s.key) + 1];
    const float f = s.fraction;
    // For example, x values 1 and 3 with a fraction of 0.25 give 1.5.
    return &result.Scaling(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z));
}

CMatrix* CAnimeFrame::GetTranslation(float time) {
    static CMatrix result;
    if (positionKeys_.empty()) return &result.Identity();
    const Sample s = Locate(positionKeys_, time, [this](const VectorKey* k, int n, int c) {
        return FindPositionKey(k, n, c);
    });
    const VectorKey& a = positionKeys_[std::size_t(s.key)];
    if (!s.span) return &result.Translation(a.x, a.y, a.z);
    const VectorKey& b = positionKeys_[std::size_t(s.key) + 1];
    const float f = s.fraction;
    return &result.Translation(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z));
}

CMatrix* CAnimeFrame::GetRotation(float time) {
    static CMatrix result;
    if (rotationKeys_.empty()) return &result.Identity();
    const Sample s = Locate(rotationKeys_, time, [this](const RotationKey* k, int n, int c) {
        return FindRotationKey(k, n, c);
    });
    // Both ends of the span are conjugated before the interpolation; mixing a conjugated key with
    // a plain one would blend two opposite senses of rotation.
    D3DXQUATERNION q = Conjugate(rotationKeys_[std::size_t(s.key)]);
    if (s.span) {
        const D3DXQUATERNION next = Conjugate(rotationKeys_[std::size_t(s.key) + 1]);
        // D3DX allows the output to be one of the inputs, so q can be replaced in place.
        D3DXQuaternionSlerp(&q, &q, &next, s.fraction);
    }
    D3DXMatrixRotationQuaternion(result.GetD3DXMatrix(), &q);
    return &result;
}
