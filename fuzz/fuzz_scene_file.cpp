// The scene-file reader over arbitrary bytes: it must stay inside the input, keep only counts
// that the bytes hold, only indexes that name a vertex of their layer and only surfaces inside
// their layer's indices; the channels made from what it read evaluate without hanging; and a
// scene loaded from the bytes (without a device) updates through its parent chains and ends.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/game_hooks.h"
#include "frame/math_table.h"
#include "render3d/scene.h"
#include "render3d/scene_channel.h"
#include "render3d/scene_file.h"

namespace {

namespace qen = formats::qen;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool Inside(const std::vector<std::uint8_t>& bytes, const std::uint8_t* p, std::size_t size) {
    return p >= bytes.data() && size <= bytes.size() &&
           std::size_t(p - bytes.data()) <= bytes.size() - size;
}

void CheckName(const qen::Name& name) {
    Check(std::memchr(name.data(), 0, name.size()) != nullptr);
}

void CheckItem(const SceneFileItem& item) {
    CheckName(item.record.name);
    for (const SceneFileChannel& channel : item.channels) {
        Check(channel.header.keyCount >= 0);
        Check(channel.keys.size() == std::size_t(channel.header.keyCount));
        CSceneChannel evaluated;
        evaluated.SetKeys(channel.header.preBehaviour, channel.header.postBehaviour,
                          channel.keys.data(), channel.header.keyCount);
        for (float t : {-1.0e6f, -3.5f, 0.0f, 1.25f, 97.0f, 5.0e8f})
            (void)evaluated.Evaluate(t, 1.0f);
    }
}

// A model section of one model "m" of one layer (a triangle drawn by one surface "t"), then
// the scene-section header.
std::vector<std::uint8_t> OneModelHead() {
    std::vector<std::uint8_t> bytes(qen::kModelSectionHeaderBytes + qen::kModelHeaderBytes +
                                    qen::kLayerHeaderBytes + 3 * qen::kVertexBytes +
                                    3 * qen::kIndexBytes + qen::kSurfaceBytes +
                                    qen::kSceneSectionHeaderBytes);
    std::uint8_t* at = bytes.data();
    std::memcpy(at, qen::kModelMagic.data(), 4);
    qen::PutI32(at + 4, 1);
    at += qen::kModelSectionHeaderBytes;
    qen::ModelHeader model;
    qen::SetName(model.name, "m");
    model.layerCount = 1;
    qen::EncodeModelHeader(model, at);
    at += qen::kModelHeaderBytes;
    qen::EncodeLayerHeader({{-1, -1, 0}, {1, 1, 0}, 3, 3, 1}, at);
    at += qen::kLayerHeaderBytes;
    const qen::Vertex vertices[3] = {{-1, -1, 0, 0xFFFFFFFF, 0, 0},
                                     {0, 1, 0, 0xFF00FF00, 0.5f, 1},
                                     {1, -1, 0, 0xFF0000FF, 1, 0}};
    for (const qen::Vertex& vertex : vertices) {
        qen::EncodeVertex(vertex, at);
        at += qen::kVertexBytes;
    }
    for (std::uint16_t index : {0, 1, 2}) {
        formats::PutU16(at, index);
        at += qen::kIndexBytes;
    }
    qen::Surface surface{{}, 0, 3};
    qen::SetName(surface.textureName, "t");
    qen::EncodeSurface(surface, at);
    at += qen::kSurfaceBytes;
    qen::SceneSectionHeader header;
    header.magic = qen::kSceneMagic;
    header.version = qen::kVersion;
    qen::EncodeSceneSectionHeader(header, at);
    return bytes;
}

} // namespace

// The scene objects reach the device layer, which reaches the program's hooks; this program
// has no game to run.
int GameInit() {
    return 0;
}
void GameMain(int, char**) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy, so that a read past the end lands outside the block. The first byte
    // chooses a head that stands before the rest of the input, so that the deeper records are
    // reached at once: 0 mod 4 the model magic (the model count and models follow), 2 mod 4 a
    // model section of one model "m" (one triangle, one surface) and a scene-section header
    // (the scene record and items follow), odd nothing (the input is the whole file).
    std::vector<std::uint8_t> bytes;
    if (size > 0 && (data[0] & 1) == 0) {
        bytes = (data[0] & 2) != 0
                    ? OneModelHead()
                    : std::vector<std::uint8_t>(qen::kModelMagic.begin(), qen::kModelMagic.end());
        bytes.insert(bytes.end(), data + 1, data + size);
    } else {
        bytes.assign(data, data + size);
    }
    SceneFileContents contents;
    const SceneFileStatus status = ReadSceneFile(bytes.data(), bytes.size(), &contents);
    for (const SceneFileModel& model : contents.models) {
        CheckName(model.name);
        for (const SceneFileLayer& layer : model.layers) {
            const qen::LayerHeader& h = layer.header;
            Check(h.vertexCount >= 0 && h.indexCount >= 0 && h.surfaceCount >= 0);
            Check(Inside(bytes, layer.vertices, std::size_t(h.vertexCount) * qen::kVertexBytes) ||
                  h.vertexCount == 0);
            Check(Inside(bytes, layer.indices, std::size_t(h.indexCount) * qen::kIndexBytes) ||
                  h.indexCount == 0);
            for (std::int32_t i = 0; i < h.indexCount; ++i)
                Check(formats::GetU16(layer.indices + 2 * std::size_t(i)) < h.vertexCount);
            Check(layer.surfaces.size() == std::size_t(h.surfaceCount));
            for (const qen::Surface& surface : layer.surfaces) {
                CheckName(surface.textureName);
                Check(qen::IsUsableSurface(surface, h.indexCount));
            }
        }
    }
    if (status != SceneFileStatus::kRead) {
        Check(contents.objects.empty());
        return 0;
    }
    CheckName(contents.scene.name);
    Check(contents.objects.size() == std::size_t(contents.scene.objectCount));
    CheckItem(contents.camera);
    for (const SceneFileItem& object : contents.objects)
        CheckItem(object);

    CScene* scene = LoadSceneFromBytes(bytes.data(), bytes.size(), nullptr);
    Check(scene->GetCamera() != nullptr);
    Check(scene->GetObjects()->GetCount() == contents.scene.objectCount);
    for (float t : {0.0f, 17.5f, -3.0f})
        scene->Update(t);
    scene->Draw(); // nothing without a device
    scene->Release();
    return 0;
}
