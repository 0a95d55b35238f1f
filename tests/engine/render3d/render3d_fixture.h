// What the 3D tests share: the device layer with the texture modules and the 3D modules
// started, walked in the program's restore order; devices that process vertices in hardware
// or in software; the calls and the vertices of recorded draws.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "render3d/batch_vertex.h"
#include "render3d/camera.h"
#include "render3d/perticle.h"
#include "render3d/primitive3d.h"
#include "render3d/scene.h"
#include "render3d/shader.h"

namespace render3d_test {

inline const ModuleSteps* const k3DWalks[] = {&kSurfaceModule,     &kTextureModule,
                                              &kPrimitive3DModule, &kPerticleModule,
                                              &kSceneModule,       &kCameraModule};

// A device that processes vertices in hardware (the default profile's device does so in
// software).
inline d3d8_internal::AdapterProfile HardwareProfile() {
    return graphics_test::Profile(
        [](auto& p) { p.caps.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT; });
}

struct Started3D {
    texture_test::Started started; // first: the device and the texture modules
    explicit Started3D(int width = 64, int height = 64) : started(width, height) {
        SetDeviceWalks(k3DWalks);
        EXPECT_EQ(InitializeCamera(), 1);
        EXPECT_EQ(InitializeShader(), 1);
        EXPECT_EQ(InitializeScene(), 1);
        EXPECT_EQ(InitializePrimitive3D(), 1);
        EXPECT_EQ(InitializePerticle(), 1);
    }
    // Before the textures the batches hold.
    ~Started3D() {
        DestroyPerticle();
        DestroyPrimitive3D();
        DestroyScene();
        DestroyShader();
        DestroyCamera();
    }
    std::string LogText() const { return started.fixture.LogText(); }
};

// The vertices of every recorded DrawPrimitive, in order.
inline std::vector<std::vector<BatchVertex>>
DrawnBatches(const d3d8_testing::CallRecorder& recorder) {
    std::vector<std::vector<BatchVertex>> draws;
    for (const d3d8_testing::RecordedCall& call : recorder.CallsNamed("DrawPrimitive")) {
        std::vector<BatchVertex> vertices(call.data.size() / sizeof(BatchVertex));
        std::memcpy(vertices.data(), call.data.data(), vertices.size() * sizeof(BatchVertex));
        draws.push_back(vertices);
    }
    return draws;
}

// The names of the recorded calls, in order.
inline std::vector<std::string> CallNames(const d3d8_testing::CallRecorder& recorder) {
    std::vector<std::string> names;
    for (const d3d8_testing::RecordedCall& call : recorder.Calls())
        names.push_back(call.name);
    return names;
}

inline bool Finite(const BatchVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.u) &&
           std::isfinite(v.v);
}

inline BatchVertex Vertex(float x, float y, float z, D3DCOLOR colour = 0xFFFFFFFF, float u = 0,
                          float v = 0) {
    return BatchVertex{x, y, z, colour, u, v};
}

} // namespace render3d_test
