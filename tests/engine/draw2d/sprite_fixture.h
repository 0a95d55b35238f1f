// What the 2D drawing tests share: the device layer with the texture, surface, effect and
// sprite modules started, and the vertices of recorded draws read back as SpriteVertex.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw2d/sprite.h"
#include "engine/graphics/texture_fixture.h"
#include "graphics/sprite_vertex.h"

namespace sprite_test {

// The modules of the device layer and the sprites, in the program's restore order.
inline const ModuleSteps* const kSpriteWalks[] = {&kSurfaceModule, &kTextureModule, &kSpriteModule};

struct SpriteStarted {
    texture_test::Started started; // first: the device and the texture modules
    explicit SpriteStarted(int width = 64, int height = 64) : started(width, height) {
        SetDeviceWalks(kSpriteWalks);
        EXPECT_EQ(InitializeSprite(), 1);
    }
    ~SpriteStarted() { DestroySprite(); } // before the textures the sprites hold
};

// `bytes` of vertices of `stride` bytes, each widened to a whole SpriteVertex (the stages
// not sent are 0).
inline std::vector<SpriteVertex> Widen(const std::vector<std::uint8_t>& bytes, int stride) {
    std::vector<SpriteVertex> vertices(bytes.size() / std::size_t(stride));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = SpriteVertex{};
        std::memcpy(&vertices[i], bytes.data() + i * std::size_t(stride), std::size_t(stride));
    }
    return vertices;
}

// The vertices of every recorded DrawPrimitive (of a batch with `stride`), in order.
inline std::vector<std::vector<SpriteVertex>>
DrawnBatches(const d3d8_testing::CallRecorder& recorder, int stride) {
    std::vector<std::vector<SpriteVertex>> draws;
    for (const d3d8_testing::RecordedCall& call : recorder.CallsNamed("DrawPrimitive"))
        draws.push_back(Widen(call.data, stride));
    return draws;
}

// Renders the batch and returns the vertices it drew (empty when it drew nothing).
inline std::vector<SpriteVertex> RenderedVertices(CSprite* sprite) {
    d3d8_testing::CallRecorder recorder;
    sprite->Render();
    const auto draws = DrawnBatches(recorder, sprite->GetStride());
    return draws.empty() ? std::vector<SpriteVertex>{} : draws.back();
}

// A quad-free triangle of one colour with its corners at (x, y), (x + 8, y), (x, y + 8).
inline void Triangle(SpriteVertex out[3], float x, float y, D3DCOLOR colour) {
    for (int i = 0; i < 3; ++i)
        out[i] = SpriteVertex{};
    out[0].x = x;
    out[0].y = y;
    out[1].x = x + 8;
    out[1].y = y;
    out[2].x = x;
    out[2].y = y + 8;
    for (int i = 0; i < 3; ++i) {
        out[i].rhw = 1.0f;
        out[i].colour = colour;
    }
}

} // namespace sprite_test
