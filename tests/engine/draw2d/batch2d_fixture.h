// What the tests of list sprites, primitives and sheets share: the device layer with the
// texture, surface and effect modules and the three batch modules started, in the program's
// restore order, and the vertices of recorded draws read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw2d/list_sprite.h"
#include "draw2d/primitive.h"
#include "draw2d/sheet.h"
#include "draw2d/textured_vertex.h"
#include "engine/graphics/texture_fixture.h"

namespace batch2d_test {

inline const ModuleSteps* const kBatchWalks[] = {&kSurfaceModule, &kTextureModule,
                                                 &kListSpriteModule, &kPrimitiveModule};

struct BatchesStarted {
    texture_test::Started started; // first: the device and the texture modules
    explicit BatchesStarted(int width = 64, int height = 64) : started(width, height) {
        SetDeviceWalks(kBatchWalks);
        EXPECT_EQ(InitializeListSprite(), 1);
        EXPECT_EQ(InitializePrimitive(), 1);
        EXPECT_EQ(InitializeSheet(), 1);
    }
    // Before the textures the batches hold.
    ~BatchesStarted() {
        DestroySheet();
        DestroyPrimitive();
        DestroyListSprite();
    }
    std::string LogText() const { return started.fixture.LogText(); }
};

// The vertices of one recorded draw.
template <typename Vertex> std::vector<Vertex> VerticesOf(const d3d8_testing::RecordedCall& call) {
    std::vector<Vertex> vertices(call.data.size() / sizeof(Vertex));
    std::memcpy(vertices.data(), call.data.data(), vertices.size() * sizeof(Vertex));
    return vertices;
}

// The vertices of every recorded DrawPrimitive, in order (28-byte vertices).
inline std::vector<std::vector<TexturedVertex>>
DrawnStreams(const d3d8_testing::CallRecorder& recorder) {
    std::vector<std::vector<TexturedVertex>> draws;
    for (const d3d8_testing::RecordedCall& call : recorder.CallsNamed("DrawPrimitive"))
        draws.push_back(VerticesOf<TexturedVertex>(call));
    return draws;
}

// A 16 x 16 A8R8G8B8 texture: a 4 x 4 checker of white and a colour ramp.
inline texture_test::FormatTexture* CheckerTexture() {
    auto* texture = new texture_test::FormatTexture(D3DFMT_A8R8G8B8, 16, 16, true);
    std::vector<std::uint32_t> texels;
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            const bool white = ((x / 4) + (y / 4)) % 2 == 0;
            texels.push_back(white ? 0xFFFFFFFF
                                   : 0xFF000000 | (x * 17) << 16 | (y * 17) << 8 | 0x80);
        }
    }
    texture_test::SetTexels(texture, texels);
    return texture;
}

} // namespace batch2d_test
