// CModel: frame chains and mesh world matrices, the axes and angles, screen positions, the
// grid and height queries, the quadtree render, proxies and targets, look-ups, per-mesh
// settings, the billboard turn, and the camera taken from a model.

#include "render3d/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render3d/model_fixture.h"
#include "graphics/surface.h"
#include "render3d/anime_frame.h"
#include "render3d/collision.h"
#include "render3d/shape_builders.h"
#include "render3d/tree_frame.h"

namespace {

using graphics_test::InChild;
using model_test::ApplyCamera;
using model_test::ExpectMatrixNear;
using model_test::ExpectNear;
using model_test::Identity;
using model_test::StartedModels;

CMatrix Translation(float x, float y, float z) {
    CMatrix m;
    m.Translation(x, y, z);
    return m;
}

CFrame* AddFrame(CModel* model, const char* name, CFrame* parent, const CMatrix& base) {
    auto* frame = new CFrame;
    frame->SetName(name);
    frame->SetParent(parent);
    frame->BaseMatrix() = base;
    // The order of these calls gives each frame its index, which GetFrameMatrixAt uses. The tests
    // never delete a frame themselves; they only release the model.
    model->GetFrameList()->InsertEnd(frame);
    return frame;
}

// A 5 x 5 image whose red value rises by 50 a column, cut in 2 x 2 meshes of 3 x 3.
CModel* Ramp() {
    CSurface* image = CreatePlainSurface(5, 5, kSurfaceFullColorFormat, nullptr);
    void* bits = nullptr;
    int pitch = 0;
    // A non-zero result from Lock means success. The pitch is in bytes, so it is divided by 4 to
    // step through 32-bit pixels.
    if (image->Lock(&bits, &pitch) != 0) {
        for (int y = 0; y < 5; ++y) {
            auto* row = static_cast<std::uint32_t*>(bits) + std::size_t(y) * std::size_t(pitch / 4);
            for (int x = 0; x < 5; ++x)
                row[x] = 0xFF000000u | std::uint32_t(50 * x) << 16;
        }
        image->Unlock();
    }
    // 4 x 4 wide and deep, height 5.1 at red 255: y = 0.2 x red / 10 = x-column / 1.
    CModel* field = CreateHeightField(image, 2, 4, 4, 5.1f, 1, nullptr);
    // Gives up this function's own reference to the image. The field is handed to the caller, who
    // must release it.
    image->Release();
    return field;
}

TEST(ModelTest, FrameChainsAndMeshWorldMatrices) {
    InChild([] {
        StartedModels started;
        CModel* model = NewModel();
        CFrame* root = AddFrame(model, "root", nullptr, Translation(1, 0, 0));
        CFrame* mid = AddFrame(model, "mid", root, Translation(0, 2, 0));
        CMatrix turn;
        // Angles count 0x10000 to a full turn, so 0x4000 is a quarter.
        turn.RotationY(0x4000);
        CFrame* leaf = AddFrame(model, "leaf", mid, turn);
        auto* mesh = new CMesh;
        model->GetMeshList()->InsertEnd(mesh);
        mesh->SetFrame(leaf);
        model->SetPosition(0, 0, 5);
        // Update is what builds the frame matrices and the mesh's world matrix, so it must come
        // before they are read.
        model->Update(0);

        CMatrix chain;
        // A frame's matrix is its own times its parent's, up to the root: the leaf's turn first,
        // then mid, then root. Swapping the order would turn the translations as well.
        chain.SetMultiply(turn, Translation(0, 2, 0));
        chain.Multiply(Translation(1, 0, 0));
        ExpectMatrixNear(*leaf->GetMatrix(), chain);
        CMatrix world = chain;
        world.Multiply(Translation(0, 0, 5));
        // The frame matrix stops at the root frame; only the mesh's world matrix also takes in the
        // model's position, here z 5.
        ExpectMatrixNear(mesh->WorldMatrix(), world);
        CMatrix local;
        // Frame 2 is the leaf, the third one added. With these arguments the result is its own
        // matrix alone, without mid or root.
        model->GetFrameMatrixAt(&local, 2, 0);
        ExpectMatrixNear(local, turn);

        // An animated frame without position keys keeps its base translation.
        auto* animation = new CAnimeFrame;
        model->GetAnimationList()->InsertEnd(animation);
        animation->SetScaleKeys({{0, 2, 2, 2}});
        mid->SetAnimation(animation);
        model->UpdateFrames(0);
        CMatrix scaled;
        // Scale comes before translation, so mid stays at y 2. In the other order the offset would
        // be scaled too and end at 4.
        scaled.Scaling(2, 2, 2);
        scaled.Multiply(Translation(0, 2, 0));
        ExpectMatrixNear(mid->LocalMatrix(), scaled);
        model->Release();
    });
}

TEST(ModelTest, AxesAnglesAndScreenPositions) {
    InChild([] {
        StartedModels started;
        CModel* model = NewModel();
        const CVector3 forward(0, 0, 1), right(1, 0, 0), up(0, 1, 0);
        model->SetForward(&forward);
        model->SetRight(&right);
        model->SetUp(&up);
        CVector3 f, r, u;
        model->GetForward(&f);
        model->GetRight(&r);
        model->GetUp(&u);
        ExpectNear(f, 0, 0, 1);
        ExpectNear(r, 1, 0, 0);
        ExpectNear(u, 0, 1, 0);

        // Straight up and straight down have no roll, and no NaN.
        for (float y : {1.0f, -1.0f}) {
            const CVector3 vertical(0, y, 0), side(1, 0, 0), back(0, 0, -y);
            // The arguments are forward, up and right. The up vector changes sign with y so that
            // the three still form a frame of the same handedness in both cases.
            model->SetAxes(&vertical, &back, &side);
            EXPECT_EQ(model->GetRoll(), 0);
            // Straight up is a quarter turn, 0x4000. Straight down is the same turn the other way,
            // which wraps to 0xC000 because angles are not negative.
            EXPECT_EQ(model->GetPitch(), y > 0 ? 0x4000 : 0xC000);
        }
        model->Reset();
        model->RotateZ(0x2000);
        // The angle is worked back from the axes, so a difference of up to 2 units out of 0x10000
        // is allowed.
        EXPECT_NEAR(model->GetRoll(), 0x2000, 2);
        model->Reset();
        model->RotateY(0x1000);
        EXPECT_NEAR(model->GetYaw(), 0x1000, 2);

        CCamera* camera = ApplyCamera(CVector3(0, 0, -10), CVector3(0, 0, 0));
        CVector3 screen(0, 0, 0);
        float w = 0;
        model->Reset();
        // The model stands at the origin, straight ahead of a camera 10 units away, so it lands in
        // the middle of the 64 x 64 target and w is its depth, 10.
        ASSERT_EQ(model->GetScreenPosition(&screen, &w), 1);
        EXPECT_NEAR(screen.x, 32, 1e-3);
        EXPECT_NEAR(screen.y, 32, 1e-3);
        EXPECT_NEAR(w, 10, 1e-3);
        model->SetPosition(0, 0, -20); // behind the eye
        EXPECT_EQ(model->GetScreenPosition(&screen, &w), 0);
        model->SetPosition(0, 0, -9.3f); // 0.7 in front, past the near plane
        EXPECT_EQ(model->GetScreenPosition(&screen, &w), 1);
        // This is 0.3 in front of the eye at z -10, under the near distance of 0.5 that
        // ApplyCamera sets.
        model->SetPosition(0, 0, -9.7f); // nearer than the near plane
        EXPECT_EQ(model->GetScreenPosition(&screen, &w), 0);

        // The camera takes the model's eye and axes.
        model->SetPosition(3, 4, 5);
        model->RotateY(0x4000);
        camera->SetFromModel(model);
        CVector3 eye, cf;
        camera->GetPosition(&eye);
        camera->GetForward(&cf);
        model->GetForward(&f);
        // The forward axis is compared with the model's own instead of fixed numbers, so the check
        // does not depend on which way RotateY turns.
        ExpectNear(eye, 3, 4, 5);
        ExpectNear(cf, f.x, f.y, f.z);
        camera->Release();
        model->Release();
    });
}

TEST(ModelTest, CellsAndHeights) {
    InChild([] {
        StartedModels started;
        CModel* field = Ramp();
        ASSERT_EQ(field->GetMeshCount(), 4);
        int col = -1, row = -1;
        // The field runs from -2 to 2 in x and z, with two cells of 2 units each way. The low edge
        // belongs to the field and the high edge does not: -2 gives cell 0, 1.99 gives 3.99 / 2
        // cut down to 1, and 2 is outside.
        EXPECT_EQ(field->GetCellAt(-2.0f, -2.0f, &col, &row), 1);
        EXPECT_EQ(col, 0);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(field->GetCellAt(2.0f, 0.0f, &col, &row), 0);
        EXPECT_EQ(field->GetCellAt(0.0f, 2.0f, &col, &row), 0);
        EXPECT_EQ(field->GetCellAt(1.99f, 1.99f, &col, &row), 1);
        EXPECT_EQ(col, 1);
        EXPECT_EQ(row, 1);

        // Height = x + 2 on this ramp (column j at x = j - 2, red 50 j, y = 5.1 x 50 j / 255).
        struct Case {
            float x, z;
        };
        // The first two points lie in the same grid square, at (0.25, 0.5) and (0.75, 0.25) of it.
        // The last two are in the far cell. At x -1.75 the expected height is 0.25.
        for (const Case& c :
             {Case{-1.75f, -1.5f}, Case{-1.25f, -1.75f}, Case{0.5f, 1.2f}, Case{1.9f, 0.1f}}) {
            CVector3 normal(0, 0, 0);
            EXPECT_NEAR(field->GetHeight(c.x, c.z, &normal), c.x + 2, 1e-4) << c.x << " " << c.z;
            // The surface y = x + 2 rises by 1 for each unit of x, so its normal is (-1, 1, 0)
            // divided by the square root of 2.
            const float n = 1.0f / std::sqrt(2.0f);
            ExpectNear(normal, -n, n, 0, 1e-4f);
        }
        // Outside the field the height is 0, and the normal may be null when the caller does not
        // want it.
        EXPECT_EQ(field->GetHeight(2.5f, 0, nullptr), 0.0f);
        // Cells outside the grid read as 0, the same as a cell that is not marked.
        EXPECT_EQ(field->GetCell(-1, 0), 0);
        EXPECT_EQ(field->GetCell(2, 0), 0);
        EXPECT_EQ(field->GetCell(0, 2), 0);
        CModel* plain = NewModel();
        // A model without a grid answers 0 to both look-ups instead of failing.
        EXPECT_EQ(plain->GetCell(0, 0), 0);
        EXPECT_EQ(plain->GetCellAt(0, 0, &col, &row), 0);
        plain->Render(); // no grid to clear
        plain->Release();
        field->Release();
    });
}

TEST(ModelTest, QuadTreeRenderCountsAndMarksTheVisibleMeshes) {
    InChild([] {
        StartedModels started;
        CModel* field = Ramp();
        // Looking down on the whole field: every mesh drawn and marked.
        CCamera* camera = ApplyCamera(CVector3(0, 20, 0), CVector3(0, 0, 0.001f));
        // Render does two things checked here: it counts the meshes in view and marks their cells.
        // The loop walks i = 0 to 3 as cells (0, 0), (1, 0), (0, 1) and (1, 1).
        field->Render();
        EXPECT_EQ(field->GetVisibleCellCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(field->GetCell(i % 2, i / 2), 1);
        // The camera off to the side: nothing in view, nothing marked.
        const CVector3 eye(100, 0, 0), target(200, 0, 0);
        camera->LookAt(&eye, &target, nullptr);
        camera->UpdateView();
        camera->Apply();
        // The first render left all four cells marked, so reading 0 afterwards shows that each
        // render clears the old marks before it sets new ones.
        field->Render();
        EXPECT_EQ(field->GetVisibleCellCount(), 0);
        EXPECT_EQ(field->GetCell(0, 0), 0);
        camera->Release();
        field->Release();
    });
}

TEST(ModelTest, ProxiesTargetsLookUpsAndPerMeshSettings) {
    InChild([] {
        StartedModels started;
        CModel* a = CreatePlane(1, 1, 2, 2, 1, nullptr);
        CModel* b = CreatePlane(1, 1, 2, 2, 1, nullptr);
        EXPECT_EQ(a->SetTarget(b), 0); // not a proxy
        EXPECT_EQ(a->GetTarget(), nullptr);
        // Releasing its buffers is what makes b acceptable as a target: the SetTarget call refused
        // above succeeds below. The materials go as well, and a second release returns 0 because
        // nothing is left.
        EXPECT_EQ(b->ReleaseMeshBuffers(), 1);
        EXPECT_EQ(b->ReleaseMeshBuffers(), 0);
        EXPECT_EQ(b->GetMeshAt(0)->GetVertexBuffer(), nullptr);
        EXPECT_EQ(b->GetMeshAt(0)->GetMaterials()->GetCount(), 0);
        EXPECT_EQ(a->SetTarget(b), 1);
        EXPECT_EQ(a->GetTarget(), b);
        ModelOnResetDevice(); // a proxy's meshes stay without buffers
        EXPECT_EQ(b->GetMeshAt(0)->GetVertexBuffer(), nullptr);

        CModel* two = NewModel();
        for (const char* name : {"Body", "Arm", "Arm"}) {
            auto* mesh = new CMesh;
            mesh->SetName(name);
            two->GetMeshList()->InsertEnd(mesh);
        }
        // Two meshes are named Arm, and the first one's index is returned. The match is
        // case-sensitive, and -1 means there is none.
        EXPECT_EQ(two->FindMesh("Arm"), 1);
        EXPECT_EQ(two->FindMesh("arm"), -1);
        // An index that names no mesh, -1 or 99 here, applies the setting to all of them. Index 2
        // changes only the third mesh.
        two->SetMeshVisible(0, -1);
        two->SetMeshFogKind(0x20000000, 99);
        two->SetMeshMorphWeight(0.5f, 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(two->GetMeshAt(i)->GetVisible(), 0);
            EXPECT_EQ(two->GetMeshAt(i)->ShaderDesc().fogKind, 0x20000000u);
            // The morph weight is kept as the mesh's parameter 0, so it is read back through
            // GetParam.
            EXPECT_EQ(two->GetMeshAt(i)->GetParam(0), i == 2 ? 0.5f : 0.0f);
        }
        // The hit test: oriented boxes of the two meshes; invalid indices are no hit.
        CModel* c = CreateCube(1, 1, 1, nullptr);
        CModel* d = CreateCube(1, 1, 1, nullptr);
        d->SetPosition(0.5f, 0, 0);
        // The hit test works from world matrices, so both models are updated first, and d again
        // after it moves. Centres 0.5 apart overlap; centres 5 apart do not.
        c->Update(0);
        d->Update(0);
        EXPECT_EQ(c->CheckMeshHit(0, d, 0), 1);
        EXPECT_EQ(c->CheckMeshHit(1, d, 0), 0);
        EXPECT_EQ(c->CheckMeshHit(0, d, 5), 0);
        d->SetPosition(5, 0, 0);
        d->Update(0);
        EXPECT_EQ(c->CheckMeshHit(0, d, 0), 0);
        // The cube has no mesh 3, so an error text saying so comes back and nothing is morphed.
        // Null means success, and the mesh then becomes type 1.
        EXPECT_STREQ(c->SetMeshMorphTarget(0, d, 3),
                     "ターゲットに存在しないメッシュIDを指定しています");
        EXPECT_EQ(c->SetMeshMorphTarget(0, d, 0), nullptr);
        EXPECT_EQ(c->GetMeshAt(0)->GetVertexType(), 1);
        for (CModel* m : {a, b, two, c, d})
            m->Release();
    });
}

TEST(ModelTest, BillboardFacesTheCamera) {
    InChild([] {
        StartedModels started;
        CModel* board = CreateBillboard(2, 2, nullptr);
        // The second eye is off the horizontal, so a turn about y alone would not be enough. The
        // third is on the other side of the board, which has to turn by more than a quarter.
        for (const CVector3& eye : {CVector3(0, 0, -10), CVector3(7, 3, 2), CVector3(-4, 0, 9)}) {
            CCamera* camera = ApplyCamera(eye, CVector3(0, 0, 0));
            // The board takes its turn from the camera applied at this moment, so Update must
            // follow ApplyCamera for each new eye.
            board->Update(0);
            // The quad's normal (local -z) turned into the world points at the eye.
            CVector3 normal;
            normal.SetTransformNormal(CVector3(0, 0, -1), board->GetMeshAt(0)->WorldMatrix());
            CVector3 toEye = eye;
            toEye.Normalize();
            // The board sits at the origin, so the normalised eye position is the direction to the
            // eye. A dot product above 0.999 allows an error of about 2.5 degrees.
            EXPECT_GT(normal.Dot(toEye), 0.999f);
            camera->Release();
        }
        board->Release();
    });
}

} // namespace
