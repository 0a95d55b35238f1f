// What the model tests share: the 3D modules with the model module started and walked in the
// program's restore order, a camera looking down +z, and small readers of what meshes hold.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render3d/render3d_fixture.h"
#include "render3d/camera.h"
#include "render3d/frame.h"
#include "render3d/material.h"
#include "render3d/mesh.h"
#include "render3d/model.h"

namespace model_test {

// The opening of the skinned test models: Body at z 5 holds Hip (1 up), which holds Knee;
// what follows stands in Body and closes it.
inline constexpr char kBodyHipKnee[] = R"(
Frame Body {
  FrameTransformMatrix { 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0,
                         0.0, 0.0, 5.0, 1.0;; }
  Frame Hip {
    FrameTransformMatrix { 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0,
                           0.0, 1.0, 0.0, 1.0;; }
    Frame Knee { }
  }
)";

inline const ModuleSteps* const kModelWalks[] = {
    &kSurfaceModule, &kTextureModule, &kPrimitive3DModule, &kPerticleModule,
    &kModelModule,   &kSceneModule,   &kCameraModule};

struct StartedModels {
    render3d_test::Started3D started; // first: the device and the 3D modules
    explicit StartedModels(int width = 64, int height = 64) : started(width, height) {
        SetDeviceWalks(kModelWalks);
        EXPECT_EQ(InitializeModel(), 1);
    }
    // Before the shaders the meshes hold.
    ~StartedModels() { DestroyModel(); }
    std::string LogText() const { return started.LogText(); }
};

// A perspective camera at `eye` looking at `target`, applied to the globals.
inline CCamera* ApplyCamera(const CVector3& eye, const CVector3& target, float aspect = 1.0f) {
    CCamera* camera = CreateCamera();
    camera->SetPerspective(60.0f, 0.5f, 100.0f, aspect);
    camera->LookAt(&eye, &target, nullptr);
    camera->UpdateView();
    camera->Apply();
    return camera;
}

inline void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}
inline void ExpectNear(const CVector3& v, float x, float y, float z, float tolerance = 1e-5f) {
    ExpectNear(D3DXVECTOR3(v.x, v.y, v.z), x, y, z, tolerance);
}

inline CMatrix Identity() {
    CMatrix m;
    m.Identity();
    return m;
}

inline void ExpectMatrixNear(const CMatrix& a, const CMatrix& b, float tolerance = 1e-5f) {
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            EXPECT_NEAR(a.Get(r, c), b.Get(r, c), tolerance) << "row " << r << " column " << c;
        }
    }
}

// The bytes of a mesh's device vertex buffer.
inline std::vector<std::uint8_t> DeviceVertices(CMesh* mesh) {
    std::vector<std::uint8_t> bytes;
    IDirect3DVertexBuffer8* buffer = mesh->GetVertexBuffer();
    BYTE* data = nullptr;
    if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) return bytes;
    bytes.assign(data, data + std::size_t(mesh->GetStride()) * std::size_t(mesh->GetVertexCount()));
    buffer->Unlock();
    return bytes;
}

inline std::vector<std::uint16_t> DeviceIndices(CMesh* mesh) {
    std::vector<std::uint16_t> indices(std::size_t(mesh->GetIndexCount()));
    IDirect3DIndexBuffer8* buffer = mesh->GetIndexBuffer();
    BYTE* data = nullptr;
    if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) return {};
    std::memcpy(indices.data(), data, indices.size() * 2);
    buffer->Unlock();
    return indices;
}

inline std::vector<std::uint16_t> MasterIndices(CMesh* mesh) {
    return std::vector<std::uint16_t>(mesh->GetMasterIndices(),
                                      mesh->GetMasterIndices() + mesh->GetIndexCount());
}

} // namespace model_test
