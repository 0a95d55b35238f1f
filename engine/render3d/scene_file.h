// The reader of scene files (formats/qen.h), apart from the scene objects made from them:
// the bytes of a file are outside input, so every count is bounded by the bytes that are
// left before anything is kept, every index is checked against its layer's vertices and
// every surface range against its layer's indices, and every name is terminated. Each of
// the two sections is read whole or not at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/qen.h"

enum class SceneFileStatus {
    kRead,         // both sections whole
    kNotModelFile, // no "QRB" section header
    kBrokenModels, // the model section does not fit the file or breaks its bounds
    kNotSceneFile, // the model section is whole, no "QWX" header follows it
    kBadVersion,   // the scene section's version is not formats::qen::kVersion
    kBrokenScene,  // the scene section does not fit the file
};

struct SceneFileLayer {
    formats::qen::LayerHeader header;
    // header.vertexCount records of kVertexBytes and header.indexCount indices of kIndexBytes,
    // inside the bytes that were read (every index below the vertex count).
    const std::uint8_t* vertices = nullptr;
    const std::uint8_t* indices = nullptr;
    std::vector<formats::qen::Surface> surfaces; // every one IsUsableSurface
};

struct SceneFileModel {
    formats::qen::Name name{};
    std::vector<SceneFileLayer> layers;
};

struct SceneFileChannel {
    formats::qen::ChannelHeader header;
    std::vector<formats::qen::Key> keys; // header.keyCount of them
};

struct SceneFileItem {
    formats::qen::ItemRecord record;
    std::array<SceneFileChannel, formats::qen::kChannelsPerItem> channels;
};

struct SceneFileContents {
    std::vector<SceneFileModel> models;
    formats::qen::SceneRecord scene;
    SceneFileItem camera;
    std::vector<SceneFileItem> objects; // scene.objectCount of them
};

// Reads `size` bytes. The models stay (with their vertex and index pointers into `bytes`)
// when only the scene section fails; everything else is cleared on a failure.
SceneFileStatus ReadSceneFile(const std::uint8_t* bytes, std::size_t size,
                              SceneFileContents* contents);
