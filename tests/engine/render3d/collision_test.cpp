// Collision and picking: the ray-triangle cases, the collision kinds, picks over several
// meshes and many triangles, world and local hit points, proxies, and the getters' ranges.

#include "render3d/collision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render3d/model_fixture.h"
#include "render3d/shape_builders.h"

namespace {

using graphics_test::InChild;
using model_test::ExpectNear;
using model_test::StartedModels;

// A model of `meshes` meshes, each a copy of the triangle list (positions only), with the
// world matrices of a placement at `at`.
CModel* TriangleModel(const std::vector<D3DXVECTOR3>& corners, int meshes = 1,
                      CVector3 at = CVector3(0, 0, 0)) {
    CModel* model = NewModel();
    for (int m = 0; m < meshes; ++m) {
        auto* mesh = new CMesh;
        model->GetMeshList()->InsertEnd(mesh);
        // The corners are used in order with no sharing, so one count serves for both vertices and
        // indices, and every three corners make one triangle. Indices are 16 bits wide: a list of
        // more than 65536 corners would wrap around to the first ones.
        const int n = int(corners.size());
        mesh->SetCounts(n, n);
        mesh->AllocateMaster(n, n);
        for (int i = 0; i < n; ++i) {
            mesh->GetMasterVertices()[i].position = corners[std::size_t(i)];
            mesh->GetMasterVertices()[i].position2 = corners[std::size_t(i)];
            mesh->GetMasterIndices()[i] = std::uint16_t(i);
        }
        // The bounds come from the vertex positions, so they are computed once those are filled
        // in; the box tests below depend on them.
        mesh->ComputeBounds();
    }
    model->SetPosition(at.x, at.y, at.z);
    // The update follows the position because picks and collisions work on the world matrices. The
    // caller gets the model and has to release it.
    model->Update(0);
    return model;
}

// The triangle (0, 0), (0, 1), (1, 0) in the plane z = 0, clockwise seen from -z.
const std::vector<D3DXVECTOR3> kFront = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};

// Every row picks on the same model, so a row expecting no hit after a row with one also checks
// that a new pick drops the hits of the last.
TEST(CollisionTest, RayTriangleCases) {
    InChild([] {
        StartedModels started;
        CModel* model = TriangleModel(kFront);
        struct Case {
            const char* what;
            CVector3 start, end;
            int bothSides;
            int hits;
        };
        // The segment runs from start to end and its far end counts, which is why ending on the
        // plane hits and ending at z = -0.5 does not. The corner row has 0.8 + 0.8 = 1.6, past the
        // slanted edge where x + y = 1 though inside the unit square. A ray in the plane and one
        // of zero length have no single crossing point and must give 0, not a division by zero.
        const Case cases[] = {
            {"hit from the front", {0.25f, 0.25f, -1}, {0.25f, 0.25f, 1}, 0, 1},
            {"segment ends before", {0.25f, 0.25f, -1}, {0.25f, 0.25f, -0.5f}, 0, 0},
            {"from behind, one side", {0.25f, 0.25f, 1}, {0.25f, 0.25f, -1}, 0, 0},
            {"from behind, both sides", {0.25f, 0.25f, 1}, {0.25f, 0.25f, -1}, 1, 1},
            {"parallelogram corner", {0.8f, 0.8f, -1}, {0.8f, 0.8f, 1}, 1, 0},
            {"parallel to the plane", {-1, 0.25f, 0}, {2, 0.25f, 0}, 1, 0},
            {"zero length on the triangle", {0.25f, 0.25f, 0}, {0.25f, 0.25f, 0}, 1, 0},
            {"ends on the plane", {0.25f, 0.25f, -1}, {0.25f, 0.25f, 0}, 0, 1},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(PickMesh(model, 0, &c.start, &c.end, c.bothSides, 0), c.hits) << c.what;
            // With a null list just the number of hits is returned.
            EXPECT_EQ(GetHitList(0, nullptr), c.hits) << c.what;
        }
        model->Release();
    });
}

// The ray runs along z at x = 10.25, y = 0.5. Taking off the placement (10, 0, 5) gives the local
// point (0.25, 0.5, 0), inside since 0.25 + 0.5 is below 1, and the plane is met halfway, at world
// z = 5.
TEST(CollisionTest, HitPointsNormalsAndRanges) {
    InChild([] {
        StartedModels started;
        CModel* model = TriangleModel(kFront, 1, CVector3(10, 0, 5));
        const CVector3 start(10.25f, 0.5f, 0), end(10.25f, 0.5f, 10);
        // Index 7 is past the model's single mesh, yet with the last argument set the pick is
        // expected to find mesh 0.
        ASSERT_EQ(PickMesh(model, 7, &start, &end, 0, 1), 1);
        int meshes[kMaxHitMeshes];
        ASSERT_EQ(GetHitMeshList(meshes), 1);
        EXPECT_EQ(meshes[0], 0);
        CVector3 local(0, 0, 0), world(0, 0, 0);
        ASSERT_EQ(GetHitPosition(0, 0, &local, &world), 1);
        ExpectNear(local, 0.25f, 0.5f, 0);
        ExpectNear(world, 10.25f, 0.5f, 5);
        ASSERT_EQ(GetHitNormal(0, 0, &local, &world), 1);
        // The normal is the cross product of the edges (0, 1, 0) and (1, 0, 0), which is (0, 0,
        // -1), towards the ray's start. The placement only moves the model, so the world normal is
        // the same.
        ExpectNear(local, 0, 0, -1);
        ExpectNear(world, 0, 0, -1);
        // Outside the table nothing is read or written.
        CVector3 untouched(7, 7, 7);
        // Mesh 0 has one hit, so hit 1 is past its end, and mesh 1 was never hit. Each call must
        // return 0 and leave the output at 7.
        EXPECT_EQ(GetHitPosition(0, 1, &untouched, nullptr), 0);
        EXPECT_EQ(GetHitPosition(1, 0, &untouched, nullptr), 0);
        EXPECT_EQ(GetHitNormal(-1, 0, &untouched, nullptr), 0);
        EXPECT_EQ(GetHitList(300, nullptr), 0);
        ExpectNear(untouched, 7, 7, 7);
        model->Release();
    });
}

TEST(CollisionTest, PickListsTheMeshesHitAndKeeps256Hits) {
    InChild([] {
        StartedModels started;
        CModel* three = TriangleModel(kFront, 3);
        // Mesh 1 is moved out of the way.
        CMatrix away;
        away.Translation(0, 100, 0);
        // The matrix is set after the helper's update and no other update comes before the pick,
        // so the pick sees mesh 1 a hundred units up.
        three->GetMeshAt(1)->WorldMatrix() = away;
        const CVector3 start(0.25f, 0.25f, -1), end(0.25f, 0.25f, 1);
        // Index -1 takes in the meshes of the whole model. The result tells whether anything was
        // hit, not how many: it is 1 here although two meshes are.
        ASSERT_EQ(PickMesh(three, -1, &start, &end, 0, 0), 1);
        int meshes[kMaxHitMeshes] = {};
        ASSERT_EQ(GetHitMeshList(meshes), 2);
        EXPECT_EQ(meshes[0], 0);
        EXPECT_EQ(meshes[1], 2);
        three->Release();

        std::vector<D3DXVECTOR3> stack;
        // All 300 triangles lie on top of each other, so one ray crosses every one of them and
        // overfills the mesh's hit table.
        for (int i = 0; i < 300; ++i)
            stack.insert(stack.end(), kFront.begin(), kFront.end());
        CModel* many = TriangleModel(stack);
        ASSERT_EQ(PickMesh(many, 0, &start, &end, 0, 0), 1);
        std::vector<int> faces(kMaxHitsPerMesh);
        ASSERT_EQ(GetHitList(0, faces.data()), 256);
        EXPECT_EQ(faces.front(), 0);
        // Faces are tested in index order and the first 256 stay; a last entry of 255 shows that
        // later hits are dropped instead of overwriting earlier ones.
        EXPECT_EQ(faces.back(), 255);
        many->Release();
    });
}

TEST(CollisionTest, CollisionKinds) {
    InChild([] {
        StartedModels started;
        CModel* a = CreateCube(2, 2, 2, nullptr);
        CModel* b = CreateCube(2, 2, 2, nullptr);
        struct Case {
            const char* what;
            float bx;
            int kind;
            int expected;
        };
        // Touching counts differently by kind. Spheres at a distance equal to the sum of their
        // radii do not collide, while boxes do when they share a face: at 2.0 one spans -1..1 and
        // the other 1..3. The unknown kind is tried at distance 0, so its 0 cannot come from the
        // cubes being apart.
        const Case cases[] = {
            {"spheres radius 1 + 1, 2 apart", 2.0f, kCollideSpheres, 0},
            {"spheres 1.9 apart", 1.9f, kCollideSpheres, 1},
            {"boxes sharing a face", 2.0f, kCollideBoxes, 1},
            {"boxes apart", 2.01f, kCollideBoxes, 0},
            {"oriented boxes overlapping", 1.5f, kCollideOrientedBoxes, 1},
            {"oriented boxes apart", 3.0f, kCollideOrientedBoxes, 0},
            {"unknown kind", 0.0f, 3, 0},
        };
        for (const Case& c : cases) {
            b->SetPosition(c.bx, 0, 0);
            // Without the update b would be tested at the place of the row before.
            b->Update(0);
            EXPECT_EQ(CheckMeshCollision(c.kind, a, 0, b, 0), c.expected) << c.what;
        }
        // The last row left b right over a, so these zeros come from the bad index or the null
        // model and not from distance.
        EXPECT_EQ(CheckMeshCollision(kCollideSpheres, a, 1, b, 0), 0);
        EXPECT_EQ(CheckMeshCollision(kCollideSpheres, a, 0, b, -1), 0);
        EXPECT_EQ(CheckMeshCollision(kCollideSpheres, a, 0, nullptr, 0), 0);
        a->Release();
        b->Release();
    });
}

TEST(CollisionTest, BoxesOfMeshesOffTheirOrigin) {
    InChild([] {
        StartedModels started;
        // A mesh whose box (10..11, 0..1, 0..1) lies off its origin, and a box of the same
        // size about its origin placed right over it: the world box is the local box about
        // its centre moved to the world centre, so the two coincide.
        const std::vector<D3DXVECTOR3> off = {{10, 0, 0}, {10, 1, 0}, {11, 0, 1}};
        // Three corners are enough to touch all six sides of the box from -0.5 to 0.5.
        const std::vector<D3DXVECTOR3> centred = {
            {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0.5f}};
        CModel* a = TriangleModel(off);
        CModel* over = TriangleModel(centred, 1, CVector3(10.5f, 0.5f, 0.5f));
        // This box spans 20.3..21.3 in x. If the offset of the first mesh were added twice, its
        // box would land at 20.5..21.5 and wrongly overlap this one.
        CModel* far = TriangleModel(centred, 1, CVector3(20.8f, 0.5f, 0.5f));
        EXPECT_EQ(CheckMeshCollision(kCollideBoxes, a, 0, over, 0), 1);
        EXPECT_EQ(CheckMeshCollision(kCollideBoxes, a, 0, far, 0), 0);
        a->Release();
        over->Release();
        far->Release();
    });
}

TEST(CollisionTest, ProxyPicksWithItsCurrentMatrices) {
    InChild([] {
        StartedModels started;
        CModel* shown = CreatePlane(1, 1, 2, 2, 1, nullptr);
        CModel* proxy = CreatePlane(4, 4, 2, 2, 1, nullptr);
        // The proxy gives up its mesh buffers before it is used, so the hit below must be found
        // without them.
        ASSERT_EQ(proxy->ReleaseMeshBuffers(), 1);
        ASSERT_EQ(shown->SetTarget(proxy), 1);
        // Only the shown model is moved. A hit at z = 10 therefore needs the proxy's triangles to
        // be tested where the shown model stands.
        shown->SetPosition(0, 0, 10);
        shown->Update(0);
        // Inside the proxy's 4 x 4 quad but outside the shown 1 x 1 one, where the model
        // stands now.
        const CVector3 start(1.5f, 1.5f, 0), end(1.5f, 1.5f, 20);
        EXPECT_EQ(PickMesh(shown, 0, &start, &end, 0, 0), 1);
        CVector3 world(0, 0, 0);
        ASSERT_EQ(GetHitPosition(0, 0, nullptr, &world), 1);
        ExpectNear(world, 1.5f, 1.5f, 10);
        shown->Release();
        proxy->Release();
    });
}

TEST(CollisionTest, ScreenPicksRunAlongTheRayUnderThePixel) {
    InChild([] {
        StartedModels started;
        // The camera is applied before the pick, since the ray through a pixel depends on the
        // current view and projection.
        CCamera* camera = model_test::ApplyCamera(CVector3(0, 0, -10), CVector3(0, 0, 0));
        CModel* plane = CreatePlane(2, 2, 2, 2, 1, nullptr);
        plane->Update(0);
        // The far point lies under the same pixel, so the centre pixel hits the quad at the
        // origin and a corner pixel misses it.
        const CVector3 centre(32, 32, 0), corner(2, 2, 0);
        ASSERT_EQ(PickMeshFromScreen(plane, 0, &centre, 0, 0), 1);
        // A start value away from the origin keeps an unwritten output from passing as the
        // expected hit.
        CVector3 world(9, 9, 9);
        ASSERT_EQ(GetHitPosition(0, 0, nullptr, &world), 1);
        // The tolerance is wider here because the point goes back from screen to world, which
        // costs precision.
        ExpectNear(world, 0, 0, 0, 1e-3f);
        EXPECT_EQ(PickMeshFromScreen(plane, 0, &corner, 0, 0), 0);
        EXPECT_EQ(PickMeshFromScreen(plane, 0, nullptr, 0, 0), 0);
        camera->Release();
        plane->Release();
    });
}

} // namespace
