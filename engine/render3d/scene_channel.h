// CSceneChannel: one animation channel of a scene item (a position, rotation or scale
// component), a list of keys with an interpolation shape each and a behaviour for the times
// before the first and after the last key. The shapes and behaviours are the numbers of
// formats/qen.h; the formulas follow the common envelope evaluation of animation packages,
// in single precision.
//
// Keys come from scene files, which are outside input: equal key times, keys out of order,
// unknown shapes and behaviours, and huge or non-finite values give a finite or NaN result,
// never a division by zero, an endless loop or an undefined conversion.
#pragma once

#include <cstdint>
#include <memory>

#include "formats/qen.h"
#include "frame/list_base.h"

struct SceneKey {
    std::int32_t shape = formats::qen::kTcb; // shape of the span that ends at this key
    float time = 0.0f;
    float value = 0.0f;
    // TCB: p1 tension, p2 continuity, p3 bias. Hermite and Bezier: p4 incoming, p5 outgoing
    // tangent. Bezier2: p1, p2 incoming time and value offsets, p3, p4 outgoing ones.
    float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f, p4 = 0.0f, p5 = 0.0f, p6 = 0.0f;
    const SceneKey* prevKey = nullptr; // neighbours in the channel; null at the ends
    const SceneKey* nextKey = nullptr;
};

// The halving of BezierTime stops after this many steps, tolerance reached or not.
inline constexpr int kMaxBezierTimeSteps = 64;

class CSceneChannel : public CListBase {
public:
    // No keys: every time gives the default.
    CSceneChannel() = default;

    // Replaces the keys by copies of `count` keys (in the given order) linked to their
    // neighbours, and sets both behaviours. A count below 1 leaves no keys.
    void SetKeys(std::int32_t preBehaviour, std::int32_t postBehaviour,
                 const formats::qen::Key* keys, std::int32_t count);

    // The channel's value at `time`; `defaultValue` when there are no keys.
    float Evaluate(float time, float defaultValue) const;

    std::int32_t GetKeyCount() const { return keyCount_; }
    const SceneKey* GetKeys() const { return keys_.get(); }
    std::int32_t GetPreBehaviour() const { return preBehaviour_; }
    std::int32_t GetPostBehaviour() const { return postBehaviour_; }

    // The cubic a s^3 + b s^2 + c s + x0 through the control values x0 to x3 at s.
    static float Bezier(float x0, float x1, float x2, float x3, float s);
    // The parameter s in 0..1 at which the Bezier of x0 to x3 reaches `time`, by halving to
    // within 0.0001, at most kMaxBezierTimeSteps halvings. `steps` (may be null) gets the
    // number of halvings made.
    static float BezierTime(float x0, float x1, float x2, float x3, float time,
                            int* steps = nullptr);
    // The value of `v` moved by whole periods hi - lo into [lo, hi); `periods` (may be null)
    // gets how many periods it moved (negative before lo). A zero period gives lo and 0.
    static float Range(float v, float lo, float hi, float* periods = nullptr);

private:
    float Span(const SceneKey& a, const SceneKey& b, float time) const;

    std::int32_t preBehaviour_ = formats::qen::kReset;
    std::int32_t postBehaviour_ = formats::qen::kReset;
    std::int32_t keyCount_ = 0;
    std::unique_ptr<SceneKey[]> keys_;
};
