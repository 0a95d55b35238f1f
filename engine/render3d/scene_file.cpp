// ReadSceneFile: the two sections of a scene file, checked against the bytes that are there.

#include "render3d/scene_file.h"

#include <utility>

namespace qen = formats::qen;

namespace {

// A cursor over the file's bytes: every take first checks that the bytes are left.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    // Take is the only method that moves at_, and it checks first, so at_ stays at or below size_
    // and this unsigned subtraction cannot wrap.
    std::size_t Left() const { return size_ - at_; }
    // The next `count` bytes, or null (nothing taken) when fewer are left.
    const std::uint8_t* Take(std::size_t count) {
        if (count > Left()) return nullptr;
        const std::uint8_t* p = bytes_ + at_;
        at_ += count;
        return p;
    }
    // Room for `count` records of `bytes` each, with a negative count refused.
    bool Holds(std::int64_t count, std::size_t bytes) const {
        // Dividing the bytes left, rather than multiplying the count, keeps the test from
        // overflowing. With 100 bytes left and records of 40, 100 / 40 is 2, so a count of 2
        // passes and 3 fails. Nothing is taken, and `bytes` must not be zero.
        return count >= 0 && std::uint64_t(count) <= Left() / bytes;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// On success the layer points into the file's bytes for vertices and indices and holds decoded
// copies of its surfaces. On false it may be half filled; ReadSceneFile then clears the contents.
bool ReadLayer(Reader& in, SceneFileLayer* layer) {
    const std::uint8_t* header = in.Take(qen::kLayerHeaderBytes);
    if (header == nullptr) return false;
    layer->header = qen::DecodeLayerHeader(header);
    // This has to come before the counts become sizes: the takes below are not tested for null and
    // rely on LayerFits having covered vertices, indices and surfaces together.
    if (!qen::LayerFits(layer->header, in.Left())) return false;
    const auto vertexCount = std::size_t(layer->header.vertexCount);
    const auto indexCount = std::size_t(layer->header.indexCount);
    layer->vertices = in.Take(vertexCount * qen::kVertexBytes);
    layer->indices = in.Take(indexCount * qen::kIndexBytes);
    for (std::size_t i = 0; i < indexCount; ++i) {
        // An index equal to the vertex count is already out of range: with 4 vertices, 0 to 3 pass
        // and 4 fails the layer. Without vertices, a single index is enough to fail it.
        if (formats::GetU16(layer->indices + i * qen::kIndexBytes) >= vertexCount) return false;
    }
    layer->surfaces.reserve(std::size_t(layer->header.surfaceCount));
    for (std::int32_t i = 0; i < layer->header.surfaceCount; ++i) {
        const qen::Surface surface = qen::DecodeSurface(in.Take(qen::kSurfaceBytes));
        if (!qen::IsUsableSurface(surface, layer->header.indexCount)) return false;
        layer->surfaces.push_back(surface);
    }
    return true;
}

bool ReadModels(Reader& in, std::vector<SceneFileModel>* models) {
    // The take is not tested for null because ReadSceneFile calls this on a fresh reader, after
    // IsModelSectionHeader has accepted the same bytes.
    const std::int32_t count = qen::GetI32(in.Take(qen::kModelSectionHeaderBytes) + 4);
    // This bounds the resize by the size of the file. It does not prove that all models fit, since
    // each model's layers lie between its header and the next, so the loop still tests every take.
    if (!in.Holds(count, qen::kModelHeaderBytes)) return false;
    models->resize(std::size_t(count));
    for (SceneFileModel& model : *models) {
        const std::uint8_t* bytes = in.Take(qen::kModelHeaderBytes);
        if (bytes == nullptr) return false;
        const qen::ModelHeader header = qen::DecodeModelHeader(bytes);
        model.name = header.name;
        if (!in.Holds(header.layerCount, qen::kLayerHeaderBytes)) return false;
        model.layers.resize(std::size_t(header.layerCount));
        for (SceneFileLayer& layer : model.layers) {
            if (!ReadLayer(in, &layer)) return false;
        }
    }
    return true;
}

bool ReadItem(Reader& in, SceneFileItem* item) {
    const std::uint8_t* record = in.Take(qen::kItemBytes);
    if (record == nullptr) return false;
    item->record = qen::DecodeItem(record);
    for (SceneFileChannel& channel : item->channels) {
        const std::uint8_t* header = in.Take(qen::kChannelHeaderBytes);
        if (header == nullptr) return false;
        channel.header = qen::DecodeChannelHeader(header);
        if (!in.Holds(channel.header.keyCount, qen::kKeyBytes)) return false;
        // Holds has already covered all the keys, so the takes in the loop below cannot return
        // null. A key count of zero leaves the vector empty.
        channel.keys.resize(std::size_t(channel.header.keyCount));
        for (qen::Key& key : channel.keys)
            key = qen::DecodeKey(in.Take(qen::kKeyBytes));
    }
    return true;
}

SceneFileStatus ReadScene(Reader& in, SceneFileContents* contents) {
    const std::uint8_t* header = in.Take(qen::kSceneSectionHeaderBytes);
    if (header == nullptr || !qen::IsSceneSectionHeader(header, qen::kSceneSectionHeaderBytes)) {
        return SceneFileStatus::kNotSceneFile;
    }
    if (qen::DecodeSceneSectionHeader(header).version != qen::kVersion) {
        return SceneFileStatus::kBadVersion;
    }
    const std::uint8_t* record = in.Take(qen::kSceneRecordBytes);
    if (record == nullptr) return SceneFileStatus::kBrokenScene;
    contents->scene = qen::DecodeSceneRecord(record);
    if (!ReadItem(in, &contents->camera)) return SceneFileStatus::kBrokenScene;
    // Every object needs at least its record and nine channel headers.
    if (!in.Holds(contents->scene.objectCount, qen::kMinItemBytes)) {
        return SceneFileStatus::kBrokenScene;
    }
    contents->objects.resize(std::size_t(contents->scene.objectCount));
    for (SceneFileItem& object : contents->objects) {
        if (!ReadItem(in, &object)) return SceneFileStatus::kBrokenScene;
    }
    // Bytes left over after the last object are not looked at and do not fail the read.
    return SceneFileStatus::kRead;
}

} // namespace

SceneFileStatus ReadSceneFile(const std::uint8_t* bytes, std::size_t size,
                              SceneFileContents* contents) {
    *contents = SceneFileContents{};
    if (bytes == nullptr || !qen::IsModelSectionHeader(bytes, size)) {
        return SceneFileStatus::kNotModelFile;
    }
    Reader in(bytes, size);
    // Both sections are read through one cursor, so the scene section is looked for exactly where
    // the last model ended. Once the models are broken that place is unknown, and the scene is not
    // tried.
    if (!ReadModels(in, &contents->models)) {
        *contents = SceneFileContents{};
        return SceneFileStatus::kBrokenModels;
    }
    const SceneFileStatus status = ReadScene(in, contents);
    if (status != SceneFileStatus::kRead) {
        // The models are moved aside while a half-read scene record, camera and object list are
        // wiped, then put back. Their vertex and index pointers refer to the caller's bytes, so
        // the move does not disturb them.
        std::vector<SceneFileModel> models = std::move(contents->models);
        *contents = SceneFileContents{};
        contents->models = std::move(models);
    }
    return status;
}
