// The light table: its zero start, the setters and getters, the normalised direction, and
// indices outside 0-3 (negative ones included) that change and read nothing.

#include "render3d/light.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "frame/vector3.h"
#include "support/child_process.h"

namespace {

// Each test changes a light table that outlives the call, so its body runs in a child process and
// its writes cannot reach the next test. The parent only checks that the child's result is 0.
void InChild(const std::function<void()>& body) {
    EXPECT_EQ(test_support::RunInChildProcess(body), 0);
}

TEST(LightTest, EveryLightStartsZeroSoBakedLightingIsBlack) {
    InChild([] {
        // The out values start at -1 so that a getter which wrote nothing would fail the check
        // instead of passing on a leftover zero.
        float ambient = -1;
        EXPECT_EQ(*GetAmbientLight(&ambient), 0.0f);
        for (int i = 0; i < kLightCount; ++i) {
            float r = -1, g = -1, b = -1;
            GetLightDiffuse(i, &r, &g, &b);
            EXPECT_EQ(r + g + b, 0.0f);
            // An untouched vector would give 81 + 81 + 81 = 243 here, so 0 shows that the getter
            // wrote all three parts.
            CVector3 direction(9, 9, 9);
            GetLightDirection(i, &direction);
            EXPECT_EQ(direction.LengthSq(), 0.0f);
            EXPECT_EQ(GetLight(i)->Type, 0u);
            EXPECT_EQ(GetLightValue(i), 0);
        }
    });
}

TEST(LightTest, SettersStoreWhatTheGettersRead) {
    InChild([] {
        // The 77 is kept apart from the D3DLIGHT8 record and comes back through GetLightValue. The
        // record's type ends as directional although no call here passes a type.
        SetLight(2, 77);
        SetAmbientLight(0.25f);
        SetLightDiffuse(2, 0.1f, 0.2f, 0.3f);
        SetLightSpecular(2, 0.4f, 0.5f, 0.6f);
        const CVector3 position(1, 2, 3);
        SetLightPosition(2, &position);

        const D3DLIGHT8* light = GetLight(2);
        EXPECT_EQ(light->Type, D3DLIGHT_DIRECTIONAL);
        EXPECT_EQ(GetLightValue(2), 77);
        // The colour setters take only red, green and blue; the alpha of 1 is filled in for the
        // caller.
        EXPECT_EQ(light->Diffuse.a, 1.0f);
        EXPECT_EQ(light->Specular.a, 1.0f);
        float ambient = 0, r = 0, g = 0, b = 0;
        EXPECT_EQ(*GetAmbientLight(&ambient), 0.25f);
        GetLightDiffuse(2, &r, &g, &b);
        // Exact comparison holds because the same float literals are stored and read back with no
        // arithmetic between.
        EXPECT_EQ(r, 0.1f);
        EXPECT_EQ(g, 0.2f);
        EXPECT_EQ(b, 0.3f);
        GetLightSpecular(2, &r, &g, &b);
        EXPECT_EQ(r, 0.4f);
        EXPECT_EQ(g, 0.5f);
        EXPECT_EQ(b, 0.6f);
        CVector3 out(0, 0, 0);
        GetLightPosition(2, &out);
        EXPECT_EQ(out.x, 1.0f);
        EXPECT_EQ(out.z, 3.0f);
        // The other lights are untouched.
        EXPECT_EQ(GetLight(1)->Type, 0u);

        ClearLight(2);
        EXPECT_EQ(GetLight(2)->Type, 0u);
        EXPECT_EQ(GetLight(2)->Diffuse.r, 0.0f);
        EXPECT_EQ(GetLight(2)->Position.x, 0.0f);
    });
}

TEST(LightTest, TheDirectionIsNormalisedInTheCallersVectorToo) {
    InChild([] {
        CVector3 direction(0, 0, 2);
        // The setter takes a pointer it may write through: (0, 0, 2) becomes (0, 0, 1) in the
        // caller's vector as well as in the table.
        SetLightDirection(0, &direction);
        EXPECT_EQ(direction.z, 1.0f);
        CVector3 stored(0, 0, 0);
        GetLightDirection(0, &stored);
        EXPECT_EQ(stored.x, 0.0f);
        EXPECT_EQ(stored.z, 1.0f);

        // A zero direction stays zero: no NaN reaches the table or the caller.
        CVector3 zero(0, 0, 0);
        SetLightDirection(1, &zero);
        EXPECT_EQ(zero.LengthSq(), 0.0f);
        GetLightDirection(1, &stored);
        EXPECT_FALSE(std::isnan(stored.x) || std::isnan(stored.y) || std::isnan(stored.z));
        EXPECT_EQ(stored.LengthSq(), 0.0f);
    });
}

TEST(LightTest, AnIndexOutsideTheTableChangesAndReadsNothing) {
    InChild([] {
        // 4 is the first index past the table and -1 the last one before it; the two int limits
        // would show up index arithmetic that overflows.
        for (int index : {4, -1, 100, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(index);
            SetLight(index, 5);
            SetLightDiffuse(index, 1, 1, 1);
            SetLightSpecular(index, 1, 1, 1);
            CVector3 direction(0, 0, 2);
            SetLightDirection(index, &direction);
            EXPECT_EQ(direction.z, 2.0f); // not even the caller's vector
            SetLightPosition(index, &direction);
            ClearLight(index);

            // Both colour getters share these variables, so red stays at -1 only if neither of
            // them writes.
            float r = -1, g = -1, b = -1;
            GetLightDiffuse(index, &r, &g, &b);
            GetLightSpecular(index, &r, &g, &b);
            EXPECT_EQ(r, -1.0f);
            CVector3 out(7, 7, 7);
            GetLightDirection(index, &out);
            GetLightPosition(index, &out);
            EXPECT_EQ(out.x, 7.0f);
            EXPECT_EQ(GetLight(index), nullptr);
            EXPECT_EQ(GetLightValue(index), 0);
        }
        // The setters above passed 1s, so a write that had landed in a real entry would show here
        // as a non-zero type or red.
        for (int i = 0; i < kLightCount; ++i) {
            EXPECT_EQ(GetLight(i)->Type, 0u) << i;
            EXPECT_EQ(GetLight(i)->Diffuse.r, 0.0f) << i;
        }
    });
}

} // namespace
