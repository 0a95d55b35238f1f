// CSceneChannel: key storage and the evaluation of a channel at a time.

#include "render3d/scene_channel.h"

#include <algorithm>
#include <cmath>

namespace qen = formats::qen;

namespace {

constexpr float kBezierTolerance = 0.0001f;

// num / den, or 0 when den is 0 (keys at equal times carry no tangent).
float Ratio(float num, float den) {
    return den != 0.0f ? num / den : 0.0f;
}

bool IsHermiteTangent(std::int32_t shape) {
    return shape == qen::kHermite || shape == qen::kBezier;
}

// The outgoing tangent at a, towards b, by a's shape.
float Outgoing(const SceneKey& a, const SceneKey& b) {
    const SceneKey* p = a.prevKey;
    if (a.shape == qen::kTcb) {
        const float t = a.p1, c = a.p2, bias = a.p3;
        const float d = b.value - a.value;
        const float out = d * (1.0f - t) * (1.0f - c) * (1.0f - bias);
        if (p == nullptr) return out;
        return ((a.value - p->value) * (1.0f - t) * (1.0f + c) * (1.0f + bias) + out) *
               Ratio(b.time - a.time, b.time - p->time);
    }
    if (IsHermiteTangent(a.shape)) {
        return p == nullptr ? a.p5 : a.p5 * Ratio(b.time - a.time, b.time - p->time);
    }
    return 0.0f;
}

// The incoming tangent at b, from a, by b's shape.
float Incoming(const SceneKey& a, const SceneKey& b) {
    const SceneKey* n = b.nextKey;
    if (b.shape == qen::kTcb) {
        const float t = b.p1, c = b.p2, bias = b.p3;
        const float d = b.value - a.value;
        const float in = d * (1.0f - t) * (1.0f - c) * (1.0f + bias);
        if (n == nullptr) return in;
        return ((n->value - b.value) * (1.0f - t) * (1.0f + c) * (1.0f - bias) + in) *
               Ratio(b.time - a.time, n->time - a.time);
    }
    if (IsHermiteTangent(b.shape)) {
        return n == nullptr ? b.p4 : b.p4 * Ratio(b.time - a.time, n->time - a.time);
    }
    return 0.0f;
}

bool IsOdd(float periods) {
    return std::fmod(periods, 2.0f) != 0.0f;
}

} // namespace

void CSceneChannel::SetKeys(std::int32_t preBehaviour, std::int32_t postBehaviour,
                            const qen::Key* keys, std::int32_t count) {
    preBehaviour_ = preBehaviour;
    postBehaviour_ = postBehaviour;
    keys_.reset();
    keyCount_ = 0;
    if (keys == nullptr || count < 1) return;
    keys_ = std::make_unique<SceneKey[]>(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        SceneKey& key = keys_[std::size_t(i)];
        const qen::Key& from = keys[i];
        key.shape = from.shape;
        key.time = from.time;
        key.value = from.value;
        key.p1 = from.p[0];
        key.p2 = from.p[1];
        key.p3 = from.p[2];
        key.p4 = from.p[3];
        key.p5 = from.p[4];
        key.p6 = from.p[5];
        key.prevKey = i > 0 ? &keys_[std::size_t(i) - 1] : nullptr;
        key.nextKey = i + 1 < count ? &keys_[std::size_t(i) + 1] : nullptr;
    }
    keyCount_ = count;
}

float CSceneChannel::Bezier(float x0, float x1, float x2, float x3, float s) {
    const float c = 3.0f * (x1 - x0);
    const float b = 3.0f * (x2 - x1) - c;
    const float a = x3 - x0 - c - b;
    return a * s * s * s + b * s * s + c * s + x0;
}

float CSceneChannel::BezierTime(float x0, float x1, float x2, float x3, float time, int* steps) {
    // A curve whose time does not rise across the span, or times so large that neighbouring
    // floats lie further apart than the tolerance, never settle: the halving is capped.
    float s0 = 0.0f, s1 = 1.0f, s = 0.5f;
    int step = 0;
    while (step < kMaxBezierTimeSteps) {
        ++step;
        s = s0 + (s1 - s0) * 0.5f;
        const float v = Bezier(x0, x1, x2, x3, s);
        if (!(std::fabs(time - v) > kBezierTolerance)) break;
        if (time < v) {
            s1 = s;
        } else {
            s0 = s;
        }
    }
    if (steps != nullptr) *steps = step;
    return s;
}

float CSceneChannel::Range(float v, float lo, float hi, float* periods) {
    const float r = hi - lo;
    if (r == 0.0f) {
        if (periods != nullptr) *periods = 0.0f;
        return lo;
    }
    // Whole periods counted from lo (counting them from 0 shifts the phase whenever lo is no
    // multiple of the period); rounding of huge times is held inside the keys' range.
    float m = v - r * std::floor((v - lo) / r);
    m = std::clamp(m, std::min(lo, hi), std::max(lo, hi));
    if (periods != nullptr) *periods = -std::trunc((m - v) / r + (v < m ? 0.5f : -0.5f));
    return m;
}

float CSceneChannel::Span(const SceneKey& a, const SceneKey& b, float time) const {
    const float length = b.time - a.time;
    // Two keys at one time: the span ends where it starts, at b.
    const float u = length != 0.0f ? (time - a.time) / length : 1.0f;
    switch (b.shape) {
    case qen::kTcb:
    case qen::kHermite:
    case qen::kBezier: {
        const float u2 = u * u, u3 = u2 * u;
        const float h2 = 3.0f * u2 - 2.0f * u3;
        const float h1 = 1.0f - h2;
        const float h4 = u3 - u2;
        const float h3 = h4 - u2 + u;
        return h1 * a.value + h2 * b.value + h3 * Outgoing(a, b) + h4 * Incoming(a, b);
    }
    case qen::kLine:
        return a.value + (b.value - a.value) * u;
    case qen::kStepped:
        return a.value;
    case qen::kBezier2: {
        const bool bezier2 = a.shape == qen::kBezier2;
        const float x1 = bezier2 ? a.time + a.p3 : a.time + (b.time - a.time) / 3.0f;
        const float x2 = b.time + b.p1;
        const float s = BezierTime(a.time, x1, x2, b.time, time);
        const float y1 = bezier2 ? a.value + a.p4 : a.value + a.p2 / 3.0f;
        return Bezier(a.value, y1, b.value + b.p2, b.value, s);
    }
    default:
        return 0.0f;
    }
}

float CSceneChannel::Evaluate(float time, float defaultValue) const {
    if (keyCount_ < 1) return defaultValue;
    const SceneKey& first = keys_[0];
    const SceneKey& last = keys_[std::size_t(keyCount_) - 1];
    float offset = 0.0f;
    float periods = 0.0f;

    // The behaviour of the side `time` lies on; a linear one extrapolates along the tangent
    // of the end span (of slope 0 when there is no span or its keys share a time).
    const auto behave = [&](std::int32_t behaviour, bool before, float* result) {
        switch (behaviour) {
        case qen::kReset:
            *result = 0.0f;
            return true;
        case qen::kConstant:
            *result = before ? first.value : last.value;
            return true;
        case qen::kRepeat:
            time = Range(time, first.time, last.time);
            return false;
        case qen::kOscillate:
            time = Range(time, first.time, last.time, &periods);
            if (IsOdd(periods)) time = first.time + last.time - time;
            return false;
        case qen::kOffset:
            time = Range(time, first.time, last.time, &periods);
            offset = periods * (last.value - first.value);
            return false;
        case qen::kLinear:
            if (keyCount_ < 2) {
                *result = before ? first.value : last.value;
            } else if (before) {
                const SceneKey& second = *first.nextKey;
                *result =
                    Ratio(Outgoing(first, second), second.time - first.time) * (time - first.time) +
                    first.value;
            } else {
                const SceneKey& previous = *last.prevKey;
                *result = Ratio(Incoming(previous, last), last.time - previous.time) *
                              (time - last.time) +
                          last.value;
            }
            return true;
        default: // unknown: the end span carries on
            return false;
        }
    };
    float result = 0.0f;
    if (time < first.time) {
        if (behave(preBehaviour_, true, &result)) return result;
    } else if (time > last.time) {
        if (behave(postBehaviour_, false, &result)) return result;
    }

    if (keyCount_ == 1) return first.value + offset;
    const SceneKey* a = &first;
    while (a->nextKey != &last && a->nextKey->time < time)
        a = a->nextKey;
    return Span(*a, *a->nextKey, time) + offset;
}
