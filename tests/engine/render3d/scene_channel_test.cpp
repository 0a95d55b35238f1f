// Scene animation channels as tables over times: the behaviours before the first and after
// the last key, the key shapes and their tangents, and keys from outside input (equal times,
// unknown shapes, curves whose time never settles).

#include "render3d/scene_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace qen = formats::qen;

// Builds one key. The shape defaults to linear; parameters beyond the key's slots are dropped, and
// slots that p does not reach keep what a new Key holds.
qen::Key K(float time, float value, std::int32_t shape = qen::kLine, std::vector<float> p = {}) {
    qen::Key key;
    key.shape = shape;
    key.time = time;
    key.value = value;
    for (std::size_t i = 0; i < p.size() && i < key.p.size(); ++i)
        key.p[i] = p[i];
    return key;
}

// One row of the table: pre applies to times before the first key and post to times after the
// last. The rows about no keys, one key and reset give defaultValue something other than the wrong
// answer, so that a mix-up shows.
struct Case {
    std::string what;
    std::int32_t pre;
    std::int32_t post;
    std::vector<qen::Key> keys;
    float time;
    float defaultValue;
    float expected;
};

// A third of the 0 to 10 span. Handles of this length put the control points at 0, 10/3, 20/3 and
// 10, which makes a cubic Bezier a straight line.
constexpr float kThird = 10.0f / 3.0f;

// Each row gets its own channel, so no keys or behaviours carry over from one row to the next.
TEST(SceneChannelTest, ValuesOverTimes) {
    // Value equals time here, so the folding can be read from the result. At 27 two whole periods
    // fit and 7 is left: offset adds 2 * 10 back and gives 27. At 12 one period fits and 2 is
    // left: oscillate mirrors it to 0 + 10 - 2 = 8.
    const std::vector<qen::Key> line = {K(0, 0), K(10, 10)};
    // At 25 the time folds to 15 and mirrors to 10 + 20 - 15 = 15, worth 5. At 22 it folds to 12
    // and mirrors to 18, worth 8. Mirroring around zero instead would leave the keys' span.
    const std::vector<qen::Key> late = {K(10, 0), K(20, 10)};
    // At 1.5 the tangents are 2 and 4, half of the difference between each key's neighbours: (1 +
    // 4) / 2 + (2 - 4) / 8 = 2.25. At 0.5 the first key has no earlier neighbour and takes the
    // span's own difference, 1: (0 + 1) / 2 + (1 - 2) / 8 = 0.375.
    const std::vector<qen::Key> tcb = {K(0, 0, qen::kTcb), K(1, 1, qen::kTcb), K(2, 4, qen::kTcb),
                                       K(3, 9, qen::kTcb)};
    // Both end tangents have slope 1, so the linear behaviour goes on to -5 at time -5 and to 15
    // at time 15. With a linear or stepped first key the same behaviour holds the key's value.
    const std::vector<qen::Key> tcbEnds = {K(0, 0, qen::kTcb), K(10, 10, qen::kTcb)};
    // The handles are offsets from their own key, as time and value: slots 2 and 3 lead out of the
    // first key, slots 0 and 1 lead into the second.
    const std::vector<qen::Key> bezier2 = {K(0, 0, qen::kBezier2, {0, 0, kThird, kThird}),
                                           K(10, 10, qen::kBezier2, {-kThird, -kThird})};
    // The later key of a span chooses its shape, which is why the stepped and unknown shapes sit
    // on the second key. Reset gives 0, not the default; the default is for a channel with no
    // keys. In the last row the doubled time gives the middle key a tangent of 10 against 5 at the
    // end, so halfway the value is (5 + 10) / 2 + (10 - 5) / 8 = 8.125.
    const std::vector<Case> cases = {
        {"no keys: the default", qen::kConstant, qen::kConstant, {}, 3, 1, 1},
        {"no keys: the position default", qen::kConstant, qen::kConstant, {}, 3, 0, 0},
        {"one key before it", qen::kConstant, qen::kConstant, {K(3, 7)}, 0, 0, 7},
        {"one key at it", qen::kReset, qen::kReset, {K(3, 7)}, 3, 0, 7},
        {"one key after it", qen::kConstant, qen::kConstant, {K(3, 7)}, 10, 0, 7},
        {"one key, reset before", qen::kReset, qen::kConstant, {K(3, 7)}, 0, 1, 0},
        {"one key, reset after", qen::kConstant, qen::kReset, {K(3, 7)}, 10, 1, 0},
        {"one key, offset after", qen::kConstant, qen::kOffset, {K(3, 7)}, 10, 0, 7},
        {"linear inside", qen::kConstant, qen::kConstant, line, 5, 0, 5},
        {"linear at the last key", qen::kConstant, qen::kConstant, line, 10, 0, 10},
        {"offset after", qen::kConstant, qen::kOffset, line, 15, 0, 15},
        {"offset two periods after", qen::kConstant, qen::kOffset, line, 27, 0, 27},
        {"repeat after", qen::kConstant, qen::kRepeat, line, 15, 0, 5},
        {"constant after", qen::kConstant, qen::kConstant, line, 15, 0, 10},
        {"reset after", qen::kConstant, qen::kReset, line, 15, 0, 0},
        {"offset before", qen::kOffset, qen::kConstant, line, -5, 0, -5},
        {"repeat before", qen::kRepeat, qen::kConstant, line, -3, 0, 7},
        {"constant before", qen::kConstant, qen::kConstant, line, -3, 0, 0},
        {"oscillate: an odd period runs back", qen::kConstant, qen::kOscillate, line, 12, 0, 8},
        {"oscillate: an even period runs on", qen::kConstant, qen::kOscillate, line, 22, 0, 2},
        {"oscillate before", qen::kOscillate, qen::kConstant, line, -2, 0, 2},
        // The mirror is K0 + Kn - t: keys that do not start at 0 stay inside their span.
        {"oscillate, keys from 10", qen::kConstant, qen::kOscillate, late, 25, 0, 5},
        {"oscillate, keys from 10, later", qen::kConstant, qen::kOscillate, late, 22, 0, 8},
        // Whole periods count from the first key, whatever its time.
        {"repeat, keys from 5", qen::kConstant, qen::kRepeat, {K(5, 0), K(15, 10)}, 22, 0, 7},
        {"offset, keys from 5", qen::kConstant, qen::kOffset, {K(5, 0), K(15, 10)}, 22, 0, 17},
        {"stepped inside",
         qen::kConstant,
         qen::kConstant,
         {K(0, 1), K(10, 5, qen::kStepped)},
         5,
         0,
         1},
        {"stepped at its key keeps the earlier value",
         qen::kConstant,
         qen::kConstant,
         {K(0, 1), K(10, 5, qen::kStepped), K(20, 9)},
         10,
         0,
         1},
        {"TCB at a key", qen::kConstant, qen::kConstant, tcb, 2, 0, 4},
        // Zero tension, continuity and bias between equal spacings: Catmull-Rom, which
        // follows t^2 here.
        {"TCB zero is Catmull-Rom", qen::kConstant, qen::kConstant, tcb, 1.5f, 0, 2.25f},
        {"TCB on the first span", qen::kConstant, qen::kConstant, tcb, 0.5f, 0, 0.375f},
        {"Hermite with flat tangents",
         qen::kConstant,
         qen::kConstant,
         {K(0, 0, qen::kHermite), K(10, 10, qen::kHermite)},
         2.5f,
         0,
         1.5625f},
        {"Hermite tangents",
         qen::kConstant,
         qen::kConstant,
         {K(0, 0, qen::kHermite, {0, 0, 0, 0, 10}), K(10, 10, qen::kHermite, {0, 0, 0, 10})},
         2.5f,
         0,
         2.5f},
        {"straight Bezier2", qen::kConstant, qen::kConstant, bezier2, 2.5f, 0, 2.5f},
        {"straight Bezier2 later", qen::kConstant, qen::kConstant, bezier2, 8, 0, 8},
        {"linear before a linear first key",
         qen::kLinear,
         qen::kConstant,
         {K(0, 2), K(10, 12)},
         -5,
         0,
         2},
        {"linear before a stepped first key",
         qen::kLinear,
         qen::kConstant,
         {K(0, 2, qen::kStepped), K(10, 12)},
         -5,
         0,
         2},
        {"linear before a TCB first key", qen::kLinear, qen::kConstant, tcbEnds, -5, 0, -5},
        {"linear after a TCB last key", qen::kConstant, qen::kLinear, tcbEnds, 15, 0, 15},
        {"linear with one key", qen::kLinear, qen::kLinear, {K(4, 3)}, 0, 0, 3},
        {"unknown shape", qen::kConstant, qen::kConstant, {K(0, 1), K(10, 5, 9)}, 5, 0, 0},
        {"unknown behaviour carries the end span", 77, 77, line, 15, 0, 15},
        // Keys at one time: the span ends where it starts, no division by zero.
        {"equal times at them", qen::kConstant, qen::kConstant, {K(5, 1), K(5, 3)}, 5, 0, 3},
        {"equal times before", qen::kConstant, qen::kConstant, {K(5, 1), K(5, 3)}, 4, 0, 1},
        {"equal times, linear before",
         qen::kLinear,
         qen::kLinear,
         {K(5, 1, qen::kTcb), K(5, 3, qen::kTcb)},
         0,
         0,
         1},
        {"equal times, repeat", qen::kRepeat, qen::kRepeat, {K(5, 1), K(5, 3)}, 9, 0, 3},
        {"equal times, oscillate", qen::kOscillate, qen::kOscillate, {K(5, 1), K(5, 3)}, 1, 0, 3},
        {"equal times in TCB",
         qen::kConstant,
         qen::kConstant,
         {K(0, 0, qen::kTcb), K(0, 5, qen::kTcb), K(10, 10, qen::kTcb)},
         5,
         0,
         8.125f},
    };
    for (const Case& c : cases) {
        CSceneChannel channel;
        channel.SetKeys(c.pre, c.post, c.keys.data(), std::int32_t(c.keys.size()));
        const float value = channel.Evaluate(c.time, c.defaultValue);
        // The tolerance leaves room for float rounding and for the Bezier2 time search, which
        // settles for a time close to the one asked for.
        EXPECT_NEAR(value, c.expected, 1e-3f) << c.what << " at " << c.time;
    }
}

// Checks the list that SetKeys builds, then that a second call replaces it completely.
TEST(SceneChannelTest, KeysAreCopiedAndLinkedToTheirNeighbours) {
    const std::vector<qen::Key> keys = {K(0, 1, qen::kTcb, {1, 2, 3, 4, 5, 6}), K(1, 2), K(2, 3)};
    CSceneChannel channel;
    channel.SetKeys(qen::kRepeat, qen::kOffset, keys.data(), 3);
    ASSERT_EQ(channel.GetKeyCount(), 3);
    const SceneKey* k = channel.GetKeys();
    EXPECT_EQ(channel.GetPreBehaviour(), qen::kRepeat);
    EXPECT_EQ(channel.GetPostBehaviour(), qen::kOffset);
    EXPECT_EQ(k[0].prevKey, nullptr);
    // The links are addresses inside the channel's own array, so moving that array without linking
    // again would leave them pointing at the old place.
    EXPECT_EQ(k[0].nextKey, &k[1]);
    EXPECT_EQ(k[1].prevKey, &k[0]);
    EXPECT_EQ(k[2].nextKey, nullptr);
    EXPECT_EQ(k[0].p1, 1);
    EXPECT_EQ(k[0].p6, 6);

    // A negative count is taken as zero, and the three earlier keys are gone. Evaluate then
    // returns the default of 0.5 even though both behaviours are reset.
    channel.SetKeys(qen::kReset, qen::kReset, keys.data(), -4); // no keys
    EXPECT_EQ(channel.GetKeyCount(), 0);
    EXPECT_EQ(channel.Evaluate(1, 0.5f), 0.5f);
}

// Repeat, offset and oscillate depend on this split into a time inside the span and a number of
// whole periods.
TEST(SceneChannelTest, RangeCountsPeriodsFromTheLowEnd) {
    struct RangeCase {
        float v, lo, hi, expected, periods;
    };
    // Periods round down, not toward zero: -5 in 0..10 is period -1 and lands on 5. For 22 in
    // 5..15, 17 / 10 holds one whole period, leaving 22 - 10 = 12.
    const RangeCase cases[] = {
        {15, 0, 10, 5, 1},  {-5, 0, 10, 5, -1}, {25, 10, 20, 15, 1}, {22, 5, 15, 12, 1},
        {3, 5, 15, 13, -1}, {7, 5, 15, 7, 0},   {9, 4, 4, 4, 0}, // no period: the low end
    };
    for (const RangeCase& c : cases) {
        // Starts at a value no row expects, so a call that forgets to store a count of 0 is
        // noticed.
        float periods = -99;
        EXPECT_NEAR(CSceneChannel::Range(c.v, c.lo, c.hi, &periods), c.expected, 1e-4f)
            << c.v << " in " << c.lo << ".." << c.hi;
        EXPECT_EQ(periods, c.periods) << c.v << " in " << c.lo << ".." << c.hi;
    }
    // A huge time stays inside the keys' range.
    const float far = CSceneChannel::Range(3.0e9f, 0, 7);
    // Floats near 3e9 lie 256 apart, far more than the period of 7, so rounding alone could throw
    // the result out of the range. Only the bounds are checked.
    EXPECT_GE(far, 0);
    EXPECT_LE(far, 7);
}

// The search must end with a parameter in 0..1 for any control times, since these come from the
// scene file.
TEST(SceneChannelTest, BezierTimeEndsWithinItsStepCap) {
    struct TimeCase {
        std::string what;
        float x0, x1, x2, x3, time;
    };
    // The turning curve peaks at about 2.9 and so never reaches 4. Between 1024 and 2048 floats
    // are about 0.00012 apart. NaN compares false with everything, so a loop waiting for closeness
    // alone would not end on it.
    const TimeCase cases[] = {
        {"a rising curve", 0, 1, 2, 3, 1.2f},
        {"a curve that turns back", 0, 10, -10, 0, 4},
        {"a time the curve never reaches", 0, 1, 2, 3, 50},
        {"times where floats lie further apart than the tolerance", 1024, 1500, 1800, 2048,
         1999.9f},
        {"NaN", 0, 1, 2, 3, std::nanf("")},
    };
    for (const TimeCase& c : cases) {
        int steps = 0;
        const float s = CSceneChannel::BezierTime(c.x0, c.x1, c.x2, c.x3, c.time, &steps);
        EXPECT_LE(steps, kMaxBezierTimeSteps) << c.what;
        // A NaN result would fail both bounds, so these two checks exclude it as well.
        EXPECT_GE(s, 0.0f) << c.what;
        EXPECT_LE(s, 1.0f) << c.what;
    }
    int steps = 0;
    // Control times 0, 1, 2, 3 make the curve 3s, so 1.2 lies at s = 0.4. Ending is not enough for
    // such a curve: it has to hit the time, and in fewer than 20 steps.
    const float s = CSceneChannel::BezierTime(0, 1, 2, 3, 1.2f, &steps);
    EXPECT_NEAR(CSceneChannel::Bezier(0, 1, 2, 3, s), 1.2f, 1e-4f);
    EXPECT_LT(steps, 20);

    // A Bezier2 span of far times and a turning curve evaluates, finite, in bounded time.
    CSceneChannel channel;
    // The control times are 4096, 4996, 8192 - 9000 = -808 and 8192, so time runs backwards over
    // part of the span.
    const std::vector<qen::Key> keys = {K(4096, 0, qen::kBezier2, {0, 0, 900, 5}),
                                        K(8192, 10, qen::kBezier2, {-9000, 3})};
    channel.SetKeys(qen::kConstant, qen::kConstant, keys.data(), 2);
    // Takes 43 samples, the last near 8182.6, so each one falls inside the span and not on the
    // final key.
    for (float t = 4096; t <= 8192; t += 97.3f)
        EXPECT_TRUE(std::isfinite(channel.Evaluate(t, 0))) << t;
}

} // namespace
