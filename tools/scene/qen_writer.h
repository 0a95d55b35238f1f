// Writes scene files (formats/qen.h): models of textured, vertex-coloured triangle layers, and
// a scene of a camera and objects animated by nine channels each. What the writer accepts
// the engine's reader takes: names fit their fields, every index names a vertex of its
// layer, every surface range lies inside its layer's indices.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/qen.h"

namespace velkan::scene {

struct Surface {
    std::string texture; // an entry of the image archive, at most 63 bytes
    std::int32_t firstIndex = 0;
    std::int32_t indexCount = 0; // 0: the surface draws nothing
};

struct Layer {
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    std::vector<formats::qen::Vertex> vertices;
    std::vector<std::uint16_t> indices; // three a triangle
    std::vector<Surface> surfaces;
};

struct Model {
    std::string name; // at most 63 bytes
    std::vector<Layer> layers;
};

struct Channel {
    std::int32_t preBehaviour = formats::qen::kConstant;
    std::int32_t postBehaviour = formats::qen::kConstant;
    std::vector<formats::qen::Key> keys; // in ascending time
};

struct Item {
    std::string name; // an object's is the name of the model it shows
    std::int32_t value = 0;
    std::int32_t value2 = 0;
    std::array<float, 3> vector{};
    std::int32_t parentKind = 0; // formats::qen::kParentIsCamera, or an object
    std::int32_t parentNumber = -1;
    // Position x, y, z; heading, pitch, bank (16-bit angle units); scale x, y, z. Channels
    // without keys read as 0, and scales as 1.
    std::array<Channel, formats::qen::kChannelsPerItem> channels;
};

struct SceneFile {
    std::vector<Model> models;
    std::string sceneName;
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 0;
    std::int32_t frameValue3 = 0;
    std::int32_t frameValue4 = 0;
    float aspect = 4.0f / 3.0f;
    float fov1 = 0.0f;
    float fovY = 0.785398f; // radians
    Item camera;
    std::vector<Item> objects;
};

// A key at `time` of `value` with the shape and no parameters.
formats::qen::Key MakeKey(float time, float value, std::int32_t shape = formats::qen::kLine);
// One key: the value at every time.
Channel ConstantChannel(float value);
// Sets the layer's box to the one around its vertices (all zero without vertices).
void FitBounds(Layer& layer);

// The file's bytes; false with the reason in `error` when a name does not fit, an index
// names no vertex of its layer, a surface range leaves its layer's indices, or a count
// does not fit in 32 bits.
bool EncodeSceneFile(const SceneFile& file, std::vector<std::uint8_t>& bytes, std::string& error);
// Encodes and writes the file, creating its folders; false with the reason in `error`.
bool WriteSceneFile(const std::string& path, const SceneFile& file, std::string& error);

} // namespace velkan::scene
