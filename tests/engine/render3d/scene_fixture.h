// What the scene tests share: scene files made with the scene writer (tools/scene), an image
// archive of the textures they name, and offsets into a written file for damaging it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/qen.h"
#include "image/qix_writer.h"
#include "scene/qen_writer.h"

namespace scene_test {

namespace qen = formats::qen;
using velkan::scene::Channel;
using velkan::scene::Item;
using velkan::scene::Layer;
using velkan::scene::MakeKey;
using velkan::scene::Model;
using velkan::scene::SceneFile;

// 16-bit angle units of `degrees`.
inline float Angle(float degrees) {
    return degrees * 65536.0f / 360.0f;
}

// Adds a quad of four corners (in drawing order) as two triangles with one colour and the
// texture's corners, wound so that its front faces along the corners' order.
inline void AddQuad(Layer& layer, const std::array<std::array<float, 3>, 4>& corners,
                    std::uint32_t colour, float uv = 1.0f) {
    const auto base = std::uint16_t(layer.vertices.size());
    const float us[4] = {0, uv, uv, 0};
    const float vs[4] = {0, 0, uv, uv};
    for (int i = 0; i < 4; ++i) {
        layer.vertices.push_back(
            {corners[i][0], corners[i][1], corners[i][2], colour, us[i], vs[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3})
        layer.indices.push_back(std::uint16_t(base + i));
}

// A box of half-size `h` around (cx, cy, cz), one colour a side, its six sides in the order
// -z, +x, +z, -x, +y, -y, each seen clockwise from outside (the front under D3DCULL_CCW).
inline Layer BoxLayer(float h, float cx = 0, float cy = 0, float cz = 0) {
    Layer layer;
    const auto p = [&](float x, float y, float z) {
        return std::array<float, 3>{cx + x * h, cy + y * h, cz + z * h};
    };
    AddQuad(layer, {p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), p(-1, -1, -1)}, 0xFFFFFFFF);
    AddQuad(layer, {p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), p(1, -1, -1)}, 0xFFB0B0FF);
    AddQuad(layer, {p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), p(1, -1, 1)}, 0xFF80FF80);
    AddQuad(layer, {p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), p(-1, -1, 1)}, 0xFFFFB0B0);
    AddQuad(layer, {p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1)}, 0xFFFFFF80);
    AddQuad(layer, {p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1)}, 0xFF808080);
    velkan::scene::FitBounds(layer);
    return layer;
}

// A channel of linear keys (time, value).
inline Channel Line(std::vector<std::pair<float, float>> keys, std::int32_t post = qen::kConstant) {
    Channel channel;
    channel.postBehaviour = post;
    for (const auto& [time, value] : keys)
        channel.keys.push_back(MakeKey(time, value));
    return channel;
}

inline Item Object(const std::string& name, float x, float y, float z) {
    Item item;
    item.name = name;
    item.channels[qen::kPositionX] = velkan::scene::ConstantChannel(x);
    item.channels[qen::kPositionY] = velkan::scene::ConstantChannel(y);
    item.channels[qen::kPositionZ] = velkan::scene::ConstantChannel(z);
    return item;
}

// The scene of the tests: model "box" of two layers (a box of six sides in three surfaces:
// sides 0-1 "stone", 2-3 "grid", 4-5 "stone"; and a small box above it whose surfaces are
// "grid", one of no indices, and "stone"), model "floor" (one wide quad, "grid"); a camera 12
// in front of the origin and 4 up, looking down a little; objects 0 "floor", 1 "box" turning
// about its height from frame 0 to 60, 2 "hinge" (no model) and 3 "box" at half size, a
// child of the hinge.
inline SceneFile SampleScene() {
    SceneFile file;
    Model box;
    box.name = "box";
    Layer body = BoxLayer(1.0f);
    body.surfaces = {{"stone", 0, 12}, {"grid", 12, 12}, {"stone", 24, 12}};
    Layer top = BoxLayer(0.4f, 0, 1.4f, 0);
    top.surfaces = {{"grid", 0, 24}, {"nothing", 24, 0}, {"stone", 24, 12}};
    box.layers = {body, top};
    Model floor;
    floor.name = "floor";
    Layer ground;
    AddQuad(ground, {{{-6, -1, 6}, {6, -1, 6}, {6, -1, -6}, {-6, -1, -6}}}, 0xFFC0C0C0, 6);
    velkan::scene::FitBounds(ground);
    ground.surfaces = {{"grid", 0, 6}};
    floor.layers = {ground};
    file.models = {box, floor};

    file.sceneName = "sample";
    file.firstFrame = 0;
    file.lastFrame = 60;
    file.frameValue3 = 30;
    file.frameValue4 = 25;
    file.aspect = 4.0f / 3.0f;
    file.fov1 = 0.9f;
    file.fovY = 0.8f;
    file.camera = Object("camera", 0, 4, -12);
    file.camera.channels[qen::kPitch] = velkan::scene::ConstantChannel(Angle(16));

    Item turning = Object("box", -2.5f, 0, 0);
    turning.channels[qen::kHeading] = Line({{0, 0}, {60, Angle(90)}});
    Item hinge = Object("hinge", 2.5f, 0, 0);
    hinge.channels[qen::kHeading] = velkan::scene::ConstantChannel(Angle(30));
    Item child = Object("box", 0, 0.5f, 0);
    child.parentNumber = 2;
    for (int i = qen::kScaleX; i <= qen::kScaleZ; ++i)
        child.channels[std::size_t(i)] = velkan::scene::ConstantChannel(0.5f);
    file.objects = {Object("floor", 0, 0, 0), turning, hinge, child};
    return file;
}

inline std::vector<std::uint8_t> Encode(const SceneFile& file) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(velkan::scene::EncodeSceneFile(file, bytes, error)) << error;
    return bytes;
}

// Offsets of a written file, from its layout.
inline std::size_t LayerBytes(const Layer& layer) {
    return qen::kLayerHeaderBytes + layer.vertices.size() * qen::kVertexBytes +
           layer.indices.size() * qen::kIndexBytes + layer.surfaces.size() * qen::kSurfaceBytes;
}

inline std::size_t SceneSectionOffset(const SceneFile& file) {
    std::size_t at = qen::kModelSectionHeaderBytes;
    for (const Model& model : file.models) {
        at += qen::kModelHeaderBytes;
        for (const Layer& layer : model.layers)
            at += LayerBytes(layer);
    }
    return at;
}

inline std::size_t ItemBytes(const Item& item) {
    std::size_t bytes = qen::kItemBytes;
    for (const Channel& channel : item.channels)
        bytes += qen::kChannelHeaderBytes + channel.keys.size() * qen::kKeyBytes;
    return bytes;
}

// Where item `n` starts: -1 the camera, else object n.
inline std::size_t ItemOffset(const SceneFile& file, int n) {
    std::size_t at =
        SceneSectionOffset(file) + qen::kSceneSectionHeaderBytes + qen::kSceneRecordBytes;
    if (n < 0) return at;
    at += ItemBytes(file.camera);
    for (int i = 0; i < n; ++i)
        at += ItemBytes(file.objects[std::size_t(i)]);
    return at;
}

inline void PutI32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    qen::PutI32(bytes.data() + at, value);
}

// An archive of the two textures the sample names: "stone", warm bricks of 16 x 16, and
// "grid", a blue checker of 8 x 8.
inline void WriteSampleArchive(const std::string& path) {
    std::vector<std::uint8_t> stone, grid;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool mortar = y % 4 == 0 || (x + (y / 4 % 2) * 4) % 8 == 0;
            const std::uint8_t r = mortar ? 0xE0 : std::uint8_t(0xA0 + (x * 5 + y * 3) % 0x30);
            const std::uint8_t g = mortar ? 0xE0 : 0x60;
            const std::uint8_t b = mortar ? 0xD0 : 0x40;
            stone.insert(stone.end(), {b, g, r, 0xFF});
        }
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool dark = (x / 4 + y / 4) % 2 == 0;
            grid.insert(grid.end(),
                        dark ? std::initializer_list<std::uint8_t>{0x80, 0x40, 0x20, 0xFF}
                             : std::initializer_list<std::uint8_t>{0xF0, 0xD0, 0xA0, 0xFF});
        }
    }
    std::string error;
    ASSERT_TRUE(velkan::image::WriteQix(path,
                                        {velkan::image::MakeQixEntry("stone", 16, 16, stone),
                                         velkan::image::MakeQixEntry("grid", 8, 8, grid)},
                                        error))
        << error;
}

} // namespace scene_test
