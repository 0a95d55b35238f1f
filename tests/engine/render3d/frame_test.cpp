// Frames: names, key search and sampling over times, rotation keys, keys of one time, and
// the quadtree walk.

#include "render3d/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render3d/model_fixture.h"
#include "graphics/frustum.h"
#include "render3d/anime_frame.h"
#include "render3d/shape_builders.h"
#include "render3d/tree_frame.h"

namespace {

using graphics_test::InChild;
using model_test::ExpectMatrixNear;
using model_test::StartedModels;

CMatrix Translation(float x, float y, float z) {
    CMatrix m;
    m.Translation(x, y, z);
    return m;
}

bool Finite(const CMatrix& m) {
    // Rows and columns count from 1 in Get.
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            if (!std::isfinite(m.Get(r, c))) return false;
        }
    }
    return true;
}

TEST(FrameTest, NamesCompareWholeAndAreCut) {
    CFrame frame;
    frame.SetName("Arm");
    EXPECT_EQ(frame.IsName("Arm"), 1);
    EXPECT_EQ(frame.IsName("Arm2"), 0);
    EXPECT_EQ(frame.IsName("arm"), 0);
    EXPECT_EQ(frame.IsName(nullptr), 0);
    const std::string longName(400, 'x');
    frame.SetName(longName.c_str());
    // Of the 400 characters the first 255 are kept, so two longer names that differ only after
    // that become equal.
    EXPECT_EQ(std::string(frame.GetName()), std::string(255, 'x'));
    CAnimeFrame animation;
    EXPECT_EQ(frame.SetAnimation(&animation), &frame);
    EXPECT_EQ(frame.GetAnimation(), &animation);
}

TEST(FrameTest, PositionKeysSampledOverTimes) {
    CAnimeFrame a;
    // Each key is a time followed by x, y and z.
    a.SetPositionKeys({{10, 0, 0, 0}, {20, 10, 20, 0}, {30, 10, 20, 30}});
    struct Case {
        float time;
        float x, y, z;
    };
    // The whole part of the time picks the key or span, but the blend uses the full time. So 10.5
    // counts as 10 and gives the first key unblended, while 19.9 falls in the span 10..20 with
    // weight 0.99 and gives (9.9, 19.8, 0). Times outside the keys hold the first or last one, and
    // NaN must give the first key's value.
    const Case cases[] = {
        {-5.0f, 0, 0, 0},    {10.0f, 0, 0, 0},    {10.5f, 0, 0, 0}, // the whole part decides
        {11.0f, 1, 2, 0},    {15.0f, 5, 10, 0},   {19.9f, 9.9f, 19.8f, 0}, {20.0f, 10, 20, 0},
        {25.0f, 10, 20, 15}, {30.0f, 10, 20, 30}, {1000.0f, 10, 20, 30},   {NAN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ExpectMatrixNear(*a.GetTranslation(c.time), Translation(c.x, c.y, c.z), 1e-4f);
    }
    CAnimeFrame one;
    // A single key has no span to blend over and holds for times before, at and after it.
    one.SetScaleKeys({{7, 2, 3, 4}});
    CMatrix scaled;
    scaled.Scaling(2, 3, 4);
    for (float t : {0.0f, 7.0f, 100.0f})
        ExpectMatrixNear(*one.GetScale(t), scaled);
}

// Matrix keys are not blended. At time 5, equally far from 0 and 10, the earlier key wins, and a
// time past the end keeps the last.
TEST(FrameTest, MatrixKeysTakeTheNearerKey) {
    CAnimeFrame a;
    a.SetMatrixKeys({{0, Translation(1, 0, 0)}, {10, Translation(2, 0, 0)}});
    ExpectMatrixNear(*a.GetMatrixKey(4), Translation(1, 0, 0));
    ExpectMatrixNear(*a.GetMatrixKey(5), Translation(1, 0, 0));
    ExpectMatrixNear(*a.GetMatrixKey(6), Translation(2, 0, 0));
    ExpectMatrixNear(*a.GetMatrixKey(12), Translation(2, 0, 0));
}

// Two keys of one time make a span of length zero, and dividing by it would give NaN or infinity.
// Only finite results are asked for here, not which of the equal keys is used.
TEST(FrameTest, KeysOfOneTimeGiveFiniteMatrices) {
    CAnimeFrame a;
    a.SetPositionKeys({{0, 0, 0, 0}, {5, 1, 1, 1}, {5, 2, 2, 2}, {10, 3, 3, 3}});
    a.SetScaleKeys({{5, 1, 1, 1}, {5, 2, 2, 2}, {5, 3, 3, 3}});
    a.SetRotationKeys({{5, 0, 0, 0, 1}, {5, 0, 0.7071f, 0, 0.7071f}, {8, 0, 0, 0, 1}});
    a.SetMatrixKeys(
        {{3, Translation(1, 0, 0)}, {3, Translation(2, 0, 0)}, {6, Translation(3, 0, 0)}});
    for (float t : {4.0f, 5.0f, 5.5f, 6.0f, 7.0f}) {
        EXPECT_TRUE(Finite(*a.GetTranslation(t))) << t;
        EXPECT_TRUE(Finite(*a.GetScale(t))) << t;
        EXPECT_TRUE(Finite(*a.GetRotation(t))) << t;
        EXPECT_TRUE(Finite(*a.GetMatrixKey(t))) << t;
    }
}

TEST(FrameTest, FindKeepsTheTimeInsideItsSpan) {
    CAnimeFrame a;
    // The gaps run from 1 to 40, so the search cannot rely on even spacing.
    const std::vector<VectorKey> keys = {{0, 0, 0, 0},  {3, 0, 0, 0},  {4, 0, 0, 0},
                                         {11, 0, 0, 0}, {12, 0, 0, 0}, {30, 0, 0, 0},
                                         {31, 0, 0, 0}, {50, 0, 0, 0}, {90, 0, 0, 0}};
    for (int t = 1; t < 90; ++t) {
        const VectorKey* k = a.FindPositionKey(keys.data(), int(keys.size()), t);
        ASSERT_NE(k, nullptr);
        const std::ptrdiff_t i = k - keys.data();
        ASSERT_GE(i, 0);
        // The key found must have a successor to blend with, so of nine keys the last one, index
        // 8, is not allowed. At a key's own time either neighbouring span will do, as both ends
        // are inclusive.
        ASSERT_LT(i, 8);
        EXPECT_LE(keys[std::size_t(i)].time, t) << t;
        EXPECT_GE(keys[std::size_t(i) + 1].time, t) << t;
    }
}

TEST(FrameTest, RotationKeysTurnByTheirConjugate) {
    CAnimeFrame a;
    a.SetRotationKeys({{0, 0, 0, 0.70710678f, 0.70710678f}});
    // The conjugate of a quarter turn about z turns x onto -y.
    CVector3 x(1, 0, 0);
    x.TransformNormal(*a.GetRotation(0));
    model_test::ExpectNear(x, 0, -1, 0);
    // Halfway between no turn and that one: an eighth turn the same way.
    a.SetRotationKeys({{0, 0, 0, 0, 1}, {10, 0, 0, 0.70710678f, 0.70710678f}});
    CVector3 half(1, 0, 0);
    half.TransformNormal(*a.GetRotation(5));
    model_test::ExpectNear(half, 0.70710678f, -0.70710678f, 0);
}

TEST(FrameTest, InnerNodeOutsideTheViewDrawsNothing) {
    InChild([] {
        StartedModels started;
        CModel* model = CreateCube(1, 1, 1, nullptr);
        CCamera* camera = model_test::ApplyCamera(CVector3(0, 0, -5), CVector3(0, 0, 0));
        model->Update(0);
        CTreeFrame root, leaf;
        root.children[2] = &leaf; // the others missing
        leaf.mesh = model->GetMeshAt(0);
        // The mesh index is the slot of the flag array that gets marked, so it has to stay below
        // the array's 4 entries.
        leaf.meshIndex = 3;
        for (CTreeFrame* node : {&root, &leaf}) {
            const D3DXVECTOR3 lo(-0.5f, -0.5f, -0.5f), hi(0.5f, 0.5f, 0.5f);
            // Both nodes get the same box in view, with corners and planes placed by the model's
            // world matrix; the walk tests these and not the mesh itself.
            ComputeFrustumPlanes(&lo, &hi, node->corners, node->planes, &model->WorldMatrix());
        }
        std::int32_t flags[4] = {};
        int count = 0;
        d3d8_testing::CallRecorder recorder;
        EXPECT_EQ(root.CollectVisible(&count, flags), 1);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(flags[3], 1);
        EXPECT_EQ(graphics_test::CountCalls(recorder, "DrawIndexedPrimitive"), 1);

        // The inner node's box behind the camera: nothing below it is walked.
        const D3DXVECTOR3 lo(-0.5f, -0.5f, -20.5f), hi(0.5f, 0.5f, -19.5f);
        // Only the root's planes change. The leaf still has its box in view, so a result of 0
        // shows that rejecting the root stops the walk before its children.
        ComputeFrustumPlanes(&lo, &hi, root.corners, root.planes, &model->WorldMatrix());
        count = 0;
        flags[3] = 0;
        // The draw of the first walk has to be cleared from the recorder, or it would be counted
        // again below.
        recorder.Clear();
        EXPECT_EQ(root.CollectVisible(&count, flags), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(flags[3], 0);
        EXPECT_EQ(graphics_test::CountCalls(recorder, "DrawIndexedPrimitive"), 0);
        camera->Release();
        model->Release();
    });
}

} // namespace
