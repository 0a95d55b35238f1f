// Cameras and the global transforms: construction, projections, orientation (LookAt, light
// cameras, rotations), the view, Apply and the global setters, the frustum against boxes, and
// the transforms set again after a device reset.

#include "render3d/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render3d/render3d_fixture.h"
#include "graphics/frustum.h"
#include "render3d/light.h"

namespace {

using graphics_test::CallTexts;
using graphics_test::InChild;
using render3d_test::Started3D;

constexpr float kTolerance = 1e-5f;

void ExpectVector(const CVector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, kTolerance);
    EXPECT_NEAR(v.y, y, kTolerance);
    EXPECT_NEAR(v.z, z, kTolerance);
}

void ExpectMatrix(const CMatrix& m, const CMatrix& expected) {
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            EXPECT_NEAR(m.Get(r, c), expected.Get(r, c), kTolerance) << r << "," << c;
        }
    }
}

CMatrix Identity() {
    CMatrix m;
    m.Identity();
    return m;
}

struct Axes {
    CVector3 forward, up, right, position;
};

Axes AxesOf(CCamera* camera) {
    Axes a;
    camera->GetForward(&a.forward);
    camera->GetUp(&a.up);
    camera->GetRight(&a.right);
    camera->GetPosition(&a.position);
    return a;
}

bool Finite(const CMatrix& m) {
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            if (!std::isfinite(m.Get(r, c))) return false;
        }
    }
    return true;
}

// The point (x, y, z, 1) times m, divided by w.
CVector3 Project(const CMatrix& m, float x, float y, float z) {
    CVector3 v;
    return v.SetTransformCoord(CVector3(x, y, z), m);
}

// A perspective camera at `eye` looking at `target`, made current.
CCamera* AppliedCamera(const CVector3& eye, const CVector3& target, float farClip = 100.0f) {
    CCamera* camera = CreateCamera();
    camera->SetPerspective(90.0f, 1.0f, farClip, 1.0f);
    camera->LookAt(&eye, &target, nullptr);
    camera->UpdateView();
    camera->Apply();
    return camera;
}

int BoxVisible(const D3DXVECTOR3& min, const D3DXVECTOR3& max) {
    D3DXVECTOR3 corners[8];
    D3DXPLANE planes[6];
    const CMatrix identity = Identity();
    ComputeFrustumPlanes(&min, &max, corners, planes, &identity);
    return CheckVisible(corners, planes);
}

// A new camera holds identity matrices, so applying it before any projection or view sets
// identities, not stale memory, and a frustum of finite corners.
TEST(CameraTest, ANewCameraAppliesIdentities) {
    InChild([] {
        Started3D started;
        CCamera* camera = CreateCamera();
        EXPECT_EQ(GetCameraList()->GetEnd(), camera);
        CMatrix m;
        ExpectMatrix(*camera->GetViewProjectionMatrix(&m), Identity());
        ExpectMatrix(*camera->GetViewMatrix(&m), Identity());
        ExpectMatrix(*camera->GetProjectionMatrix(&m), Identity());
        const Axes a = AxesOf(camera);
        ExpectVector(a.forward, 0, 0, 1);
        ExpectVector(a.up, 0, 1, 0);
        ExpectVector(a.right, 1, 0, 0);
        ExpectVector(a.position, 0, 0, 0);

        camera->Apply();
        ExpectMatrix(*GetViewProjectionMatrix(&m), Identity());
        ExpectMatrix(*GetViewMatrix(&m), Identity());
        const D3DXVECTOR3* corners = GetFrustumCorners();
        EXPECT_FLOAT_EQ(corners[7].x, 1.0f);
        EXPECT_FLOAT_EQ(corners[7].z, 1.0f);
        EXPECT_FLOAT_EQ(corners[0].y, -1.0f);
        camera->Release();
        EXPECT_EQ(GetCameraList()->GetCount(), 0);
    });
}

TEST(CameraTest, PerspectiveAndOrthographicProjections) {
    InChild([] {
        Started3D started(640, 480);
        CCamera* camera = CreateCamera();
        struct Case {
            float fov, nearClip, farClip, aspect;
            float m11, m22; // expected
        };
        const Case cases[] = {
            {90, 1, 1000, 0, 0.75f, 1.0f}, // aspect from the 640 x 480 viewport
            {60, 0.5f, 100, 2, 0.8660254f, 1.7320508f},
        };
        for (const Case& c : cases) {
            camera->SetPerspective(c.fov, c.nearClip, c.farClip, c.aspect);
            CMatrix p;
            camera->GetProjectionMatrix(&p);
            const float q = c.farClip / (c.farClip - c.nearClip);
            EXPECT_NEAR(p.Get(1, 1), c.m11, kTolerance);
            EXPECT_NEAR(p.Get(2, 2), c.m22, kTolerance);
            EXPECT_FLOAT_EQ(p.Get(3, 3), q);
            EXPECT_FLOAT_EQ(p.Get(4, 3), -q * c.nearClip);
            EXPECT_EQ(p.Get(3, 4), 1.0f);
            EXPECT_EQ(p.Get(4, 4), 0.0f);
            EXPECT_EQ(p.Get(1, 2) + p.Get(2, 1) + p.Get(4, 1) + p.Get(4, 2), 0.0f);
        }
        // The near plane maps to depth 0 and the far plane to 1.
        CMatrix p;
        camera->GetProjectionMatrix(&p);
        EXPECT_NEAR(Project(p, 0, 0, 0.5f).z, 0.0f, kTolerance);
        EXPECT_NEAR(Project(p, 0, 0, 100).z, 1.0f, kTolerance);

        camera->SetOrtho(200, 100, 10, 110);
        camera->GetProjectionMatrix(&p);
        EXPECT_FLOAT_EQ(p.Get(1, 1), 0.01f);
        EXPECT_FLOAT_EQ(p.Get(2, 2), 0.02f);
        EXPECT_NEAR(Project(p, 100, -50, 10).x, 1.0f, kTolerance);
        EXPECT_NEAR(Project(p, 100, -50, 10).y, -1.0f, kTolerance);
        EXPECT_NEAR(Project(p, 0, 0, 10).z, 0.0f, kTolerance);
        EXPECT_NEAR(Project(p, 0, 0, 110).z, 1.0f, kTolerance);
        camera->Release();
    });
}

TEST(CameraTest, LookAtOrientsTheAxes) {
    InChild([] {
        Started3D started;
        struct Case {
            const char* name;
            CVector3 eye, target;
            bool giveUp;
            CVector3 up;
            CVector3 forward, upOut, right;
        };
        const float h = std::sqrt(0.5f);
        const Case cases[] = {
            {"ahead", {0, 0, 0}, {0, 0, 5}, false, {}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
            {"diagonal", {1, 0, 1}, {2, 0, 2}, false, {}, {h, 0, h}, {0, 1, 0}, {h, 0, -h}},
            // Straight up or down the up vector is (0, 0, -f.y), whatever the caller gave.
            {"up", {0, 0, 0}, {0, 3, 0}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
            {"down", {0, 4, 0}, {0, 1, 0}, false, {}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
            // An up vector along the direction falls back to the world's y axis.
            {"upAlongForward",
             {0, 0, 0},
             {0, 0, 5},
             true,
             {0, 0, 2},
             {0, 0, 1},
             {0, 1, 0},
             {1, 0, 0}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CCamera* camera = CreateCamera();
            camera->LookAt(&c.eye, &c.target, c.giveUp ? &c.up : nullptr);
            const Axes a = AxesOf(camera);
            ExpectVector(a.forward, c.forward.x, c.forward.y, c.forward.z);
            ExpectVector(a.up, c.upOut.x, c.upOut.y, c.upOut.z);
            ExpectVector(a.right, c.right.x, c.right.y, c.right.z);
            ExpectVector(a.position, c.eye.x, c.eye.y, c.eye.z);
            // The view takes the target onto the +z axis.
            camera->UpdateView();
            CMatrix view;
            camera->GetViewMatrix(&view);
            const CVector3 seen = Project(view, c.target.x, c.target.y, c.target.z);
            EXPECT_NEAR(seen.x, 0.0f, kTolerance);
            EXPECT_NEAR(seen.y, 0.0f, kTolerance);
            EXPECT_GT(seen.z, 0.0f);
            camera->Release();
        }

        // A target at the eye has no direction: the axes stay (no NaN), the eye moves.
        CCamera* camera = CreateCamera();
        const CVector3 eye(1, 2, 3);
        camera->Yaw(0x4000);
        camera->LookAt(&eye, &eye, nullptr);
        const Axes a = AxesOf(camera);
        ExpectVector(a.forward, 1, 0, 0);
        ExpectVector(a.right, 0, 0, -1);
        ExpectVector(a.position, 1, 2, 3);
        camera->UpdateView();
        camera->Apply();
        CMatrix m;
        EXPECT_TRUE(Finite(*GetViewProjectionMatrix(&m)));
        camera->Release();
    });
}

TEST(CameraTest, RotationsTurnTheAxesAboutTheCamerasOwnAxes) {
    InChild([] {
        Started3D started;
        struct Case {
            const char* name;
            void (CCamera::*turn)(int);
            CVector3 forward, up, right;
        };
        const Case cases[] = {
            {"Yaw", &CCamera::Yaw, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
            {"RotateY", &CCamera::RotateY, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
            {"Pitch", &CCamera::Pitch, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
            {"Roll", &CCamera::Roll, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CCamera* camera = CreateCamera();
            (camera->*c.turn)(16384);
            const Axes a = AxesOf(camera);
            ExpectVector(a.forward, c.forward.x, c.forward.y, c.forward.z);
            ExpectVector(a.up, c.up.x, c.up.y, c.up.z);
            ExpectVector(a.right, c.right.x, c.right.y, c.right.z);
            // The matrices wait for UpdateView.
            CMatrix view;
            ExpectMatrix(*camera->GetViewMatrix(&view), Identity());
            camera->Release();
        }

        // Turns act on the turned axes: a yaw after a pitch turns about the new up.
        CCamera* camera = CreateCamera();
        camera->Pitch(16384);
        camera->Yaw(16384);
        const Axes a = AxesOf(camera);
        ExpectVector(a.up, 0, 0, 1);
        ExpectVector(a.forward, 1, 0, 0);
        camera->Move(1, 2, 3);
        camera->Move(1, 0, 0);
        ExpectVector(AxesOf(camera).position, 2, 2, 3);
        camera->Reset();
        const Axes reset = AxesOf(camera);
        ExpectVector(reset.forward, 0, 0, 1);
        ExpectVector(reset.right, 1, 0, 0);
        ExpectVector(reset.position, 0, 0, 0);
        camera->Release();
    });
}

// The view puts the eye at the origin and the axes along x, y, z; the product follows
// UpdateView and SetViewMatrix only.
TEST(CameraTest, TheViewAndItsProduct) {
    InChild([] {
        Started3D started;
        CCamera* camera = CreateCamera();
        camera->SetPerspective(90, 1, 100, 1);
        camera->Yaw(16384); // looking along +x
        camera->Move(1, 2, 3);
        camera->UpdateView();
        CMatrix view, projection, product, expected;
        camera->GetViewMatrix(&view);
        const CVector3 ahead = Project(view, 11, 2, 3);
        ExpectVector(ahead, 0, 0, 10);
        const CVector3 right = Project(view, 1, 2, 2); // right is -z now
        ExpectVector(right, 1, 0, 0);
        camera->GetProjectionMatrix(&projection);
        expected.SetMultiply(view, projection);
        ExpectMatrix(*camera->GetViewProjectionMatrix(&product), expected);

        // A projection change leaves the product stale until the view is rebuilt.
        camera->SetPerspective(45, 1, 100, 1);
        ExpectMatrix(*camera->GetViewProjectionMatrix(&product), expected);
        camera->SetViewMatrix(Identity());
        camera->GetProjectionMatrix(&projection);
        ExpectMatrix(*camera->GetViewProjectionMatrix(&product), projection);
        camera->Release();
    });
}

TEST(CameraTest, ApplySetsViewThenProjectionAndCopiesTheCameraAsItStands) {
    InChild([] {
        Started3D started;
        CCamera* camera = CreateCamera();
        camera->SetPerspective(90, 1, 100, 1);
        camera->Move(0, 0, -5);
        camera->UpdateView();
        CMatrix applied;
        camera->GetViewProjectionMatrix(&applied);
        camera->SetPerspective(30, 2, 50, 1); // the product is stale now

        d3d8_testing::CallRecorder recorder;
        camera->Apply();
        EXPECT_EQ(CallTexts(recorder, {"SetTransform"}).size(), 2u);
        const auto calls = recorder.CallsNamed("SetTransform");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].args[0], D3DTS_VIEW);
        EXPECT_EQ(calls[1].args[0], D3DTS_PROJECTION);

        CMatrix m, projection;
        ExpectMatrix(*GetViewProjectionMatrix(&m), applied);
        ExpectMatrix(*GetProjectionMatrix(&m), *camera->GetProjectionMatrix(&projection));
        CVector3 eye;
        ExpectVector(*GetCameraPosition(&eye), 0, 0, -5);
        // The frustum is the stale product's: its near plane lies 1 in front of the eye.
        const D3DXPLANE& nearPlane = GetFrustumPlanes()[0];
        EXPECT_NEAR(nearPlane.c, 1.0f, kTolerance);
        EXPECT_NEAR(nearPlane.d, 4.0f, kTolerance);
        camera->Release();
    });
}

TEST(CameraTest, BoxesAgainstTheFrustum) {
    InChild([] {
        Started3D started;
        // Nothing applied yet: every plane is zero and every box visible.
        for (int p = 0; p < 6; ++p) {
            EXPECT_EQ(GetFrustumPlanes()[p].a, 0.0f);
            EXPECT_EQ(GetFrustumPlanes()[p].d, 0.0f);
        }
        EXPECT_EQ(BoxVisible({1000, 1000, -1000}, {1001, 1001, -999}), 1);

        CCamera* camera = AppliedCamera({0, 0, 0}, {0, 0, 1}); // fov 90, near 1, far 100
        // The planes face inwards: a point on the axis is inside all six.
        for (int p = 0; p < 6; ++p) {
            const D3DXPLANE& plane = GetFrustumPlanes()[p];
            EXPECT_GT(plane.c * 50 + plane.d, 0.0f) << p;
        }
        struct Case {
            const char* name;
            D3DXVECTOR3 min, max;
            int visible;
        };
        const Case cases[] = {
            {"inFront", {-1, -1, 9}, {1, 1, 11}, 1},
            {"behind", {-1, -1, -11}, {1, 1, -9}, 0},
            {"pastFar", {-1, -1, 150}, {1, 1, 160}, 0},
            {"beforeNear", {-0.1f, -0.1f, 0.2f}, {0.1f, 0.1f, 0.5f}, 0},
            {"left", {-40, -1, 9}, {-20, 1, 11}, 0},
            {"above", {-1, 20, 9}, {1, 40, 11}, 0},
            {"acrossTheNearPlane", {-1, -1, -5}, {1, 1, 5}, 1},
            {"holdsTheFrustum", {-500, -500, -500}, {500, 500, 500}, 1},
            {"crossesTheLeftEdge", {-15, -1, 9}, {-5, 1, 11}, 1},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(BoxVisible(c.min, c.max), c.visible) << c.name;
        }
        camera->Release();
    });
}

// The global setters change nothing until UpdateTransform, which then makes the product and
// the frustum and sets both transforms.
TEST(CameraTest, GlobalSettersWaitForUpdateTransform) {
    InChild([] {
        Started3D started;
        CMatrix view, projection;
        view.Translation(0, 0, 5);
        projection.PerspectiveFov(1.5707964f, 1, 100, 1);
        CMatrix before;
        GetViewProjectionMatrix(&before);
        d3d8_testing::CallRecorder recorder;
        SetViewMatrix(view);
        SetProjectionMatrix(projection);
        CMatrix m;
        ExpectMatrix(*GetViewProjectionMatrix(&m), before);
        ExpectMatrix(*GetViewMatrix(&m), view);
        EXPECT_TRUE(recorder.CallsNamed("SetTransform").empty());
        EXPECT_EQ(GetFrustumPlanes()[0].c, 0.0f);

        UpdateTransform();
        CMatrix expected;
        expected.SetMultiply(view, projection);
        ExpectMatrix(*GetViewProjectionMatrix(&m), expected);
        const auto calls = recorder.CallsNamed("SetTransform");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].args[0], D3DTS_VIEW);
        EXPECT_EQ(calls[1].args[0], D3DTS_PROJECTION);
        // The world's origin lies 5 in front of the eye, inside; a point behind it is not.
        EXPECT_EQ(BoxVisible({-1, -1, -1}, {1, 1, 1}), 1);
        EXPECT_EQ(BoxVisible({-1, -1, -20}, {1, 1, -10}), 0);
        // The module's start leaves the globals alone.
        EXPECT_EQ(InitializeCamera(), 1);
        ExpectMatrix(*GetViewMatrix(&m), view);
    });
}

TEST(CameraTest, ALightCameraIsTurnedHalfATurnAgainstLookAt) {
    InChild([] {
        Started3D started;
        const CVector3 position(0, 5, -5);
        CVector3 direction(0, 0, 2);
        SetLightPosition(1, &position);
        SetLightDirection(1, &direction);
        CCamera* camera = CreateCamera();
        camera->SetFromLight(1);
        Axes a = AxesOf(camera);
        ExpectVector(a.position, 0, 5, -5);
        ExpectVector(a.forward, 0, 0, 1);
        ExpectVector(a.right, -1, 0, 0);
        ExpectVector(a.up, 0, -1, 0);

        // Another index changes nothing; a light without direction keeps the axes.
        camera->Reset();
        camera->SetFromLight(-1);
        camera->SetFromLight(4);
        ExpectVector(AxesOf(camera).position, 0, 0, 0);
        camera->SetFromLight(2);
        a = AxesOf(camera);
        ExpectVector(a.forward, 0, 0, 1);
        ExpectVector(a.right, 1, 0, 0);
        camera->SetFromModel(nullptr);
        ExpectVector(AxesOf(camera).forward, 0, 0, 1);
        camera->Release();
    });
}

// A device reset loses the transforms: they are set again once every module has rebuilt its
// video memory, before the cached states are replayed.
TEST(CameraTest, TheTransformsAreSetAgainAfterTheResetWalks) {
    InChild([] {
        Started3D started;
        CCamera* camera = AppliedCamera({0, 0, -5}, {0, 0, 0});
        CPrimitive3D* batch = CreatePrimitive3DTriangles(4, 1);
        SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        d3d8_testing::CallRecorder recorder;
        RestoreDevice(1);
        const std::vector<std::string> names = render3d_test::CallNames(recorder);
        std::vector<std::string> wanted;
        for (const std::string& name : names) {
            if (name == "Reset" || name == "CreateVertexBuffer" || name == "SetTransform" ||
                name == "SetRenderState") {
                if (wanted.empty() || wanted.back() != name) wanted.push_back(name);
            }
        }
        EXPECT_EQ(wanted, (std::vector<std::string>{"Reset", "CreateVertexBuffer", "SetTransform",
                                                    "SetRenderState"}));
        const auto transforms = recorder.CallsNamed("SetTransform");
        ASSERT_EQ(transforms.size(), 2u);
        EXPECT_EQ(transforms[0].args[0], D3DTS_VIEW);
        EXPECT_EQ(transforms[1].args[0], D3DTS_PROJECTION);
        EXPECT_NE(batch->GetVertexBuffer(), nullptr);
        // What the device holds again is the applied view.
        D3DMATRIX held{};
        ASSERT_EQ(GetDevice()->GetTransform(D3DTS_VIEW, &held), D3D_OK);
        CMatrix view;
        GetViewMatrix(&view);
        EXPECT_FLOAT_EQ(held._43, view.Get(4, 3));
        batch->Release();
        camera->Release();
    });
}

} // namespace
