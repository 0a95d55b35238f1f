/*
 * Encodes a scene held in memory into the bytes of one file and writes it out. The records go one
 * after the other into a growing buffer: the model section with each model's layers, then the
 * scene section with the camera and the objects. Counts, names, indices and surface ranges are
 * checked on the way, and the first failure ends the work with a message saying where it arose.
 * Writing starts only after the whole scene has been encoded, so a refused scene writes nothing.
 */
#include "scene/qen_writer.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "files/whole_file.h"

namespace velkan::scene {

namespace qen = formats::qen;

namespace {

// Appends the records of the file one after the other.
class Out {
public:
    explicit Out(std::vector<std::uint8_t>& bytes) : bytes_(bytes) { bytes_.clear(); }

    // Room for one record of `size` bytes at the end, zero-filled.
    std::uint8_t* Add(std::size_t size) {
        // Growing may move the buffer, so the returned pointer is good just until the next Add;
        // callers fill a record before asking for another.
        bytes_.resize(bytes_.size() + size, 0);
        return bytes_.data() + bytes_.size() - size;
    }

private:
    std::vector<std::uint8_t>& bytes_;
};

// Counts are stored as signed 32-bit values; callers test here before they narrow a size, since
// 2147483648 would turn negative.
bool FitsCount(std::size_t count) {
    return count <= std::size_t(std::numeric_limits<std::int32_t>::max());
}

bool Named(qen::Name& field, const std::string& name, const std::string& what, std::string& error) {
    if (qen::SetName(field, name)) return true;
    error = what + " \"" + name + "\" is longer than 63 bytes or holds a zero";
    return false;
}

// Appends the header, vertices, indices and surfaces of one layer, in that order. The bounds are
// written as they stand, so a caller that wants them to fit must run FitBounds after the last
// change to the vertices. On false, the records added so far stay in the buffer.
bool EncodeLayer(const Layer& layer, const std::string& where, Out& out, std::string& error) {
    if (!FitsCount(layer.vertices.size()) || !FitsCount(layer.indices.size()) ||
        !FitsCount(layer.surfaces.size())) {
        error = where + ": a count does not fit in 32 bits";
        return false;
    }
    const qen::LayerHeader header{
        layer.boundsMin, layer.boundsMax, std::int32_t(layer.indices.size()),
        std::int32_t(layer.vertices.size()), std::int32_t(layer.surfaces.size())};
    qen::EncodeLayerHeader(header, out.Add(qen::kLayerHeaderBytes));
    for (const qen::Vertex& vertex : layer.vertices)
        qen::EncodeVertex(vertex, out.Add(qen::kVertexBytes));
    for (std::size_t i = 0; i < layer.indices.size(); ++i) {
        // With 3 vertices the highest index allowed is 2.
        if (layer.indices[i] >= layer.vertices.size()) {
            error = where + ": index " + std::to_string(i) + " names no vertex";
            return false;
        }
        formats::PutU16(out.Add(qen::kIndexBytes), layer.indices[i]);
    }
    for (std::size_t i = 0; i < layer.surfaces.size(); ++i) {
        const Surface& from = layer.surfaces[i];
        qen::Surface surface{{}, from.firstIndex, from.indexCount};
        const std::string what = where + " surface " + std::to_string(i);
        if (!Named(surface.textureName, from.texture, what + " texture", error)) return false;
        // Tested against the count in the header already written, which is the one a reader of the
        // file will see.
        if (!qen::IsUsableSurface(surface, header.indexCount)) {
            error = what + ": its range leaves the layer's indices";
            return false;
        }
        qen::EncodeSurface(surface, out.Add(qen::kSurfaceBytes));
    }
    return true;
}

bool EncodeItem(const Item& item, const std::string& where, Out& out, std::string& error) {
    qen::ItemRecord record{item.value,       {}, item.value2, item.vector, item.parentKind,
                           item.parentNumber};
    if (!Named(record.name, item.name, where + " name", error)) return false;
    qen::EncodeItem(record, out.Add(qen::kItemBytes));
    // No channel count is written, since an item has a fixed number of them; a channel without
    // keys still gets its header, with a count of 0.
    for (const Channel& channel : item.channels) {
        if (!FitsCount(channel.keys.size())) {
            error = where + ": a channel's key count does not fit in 32 bits";
            return false;
        }
        qen::EncodeChannelHeader(
            {std::int32_t(channel.keys.size()), channel.preBehaviour, channel.postBehaviour},
            out.Add(qen::kChannelHeaderBytes));
        for (const qen::Key& key : channel.keys)
            qen::EncodeKey(key, out.Add(qen::kKeyBytes));
    }
    return true;
}

} // namespace

qen::Key MakeKey(float time, float value, std::int32_t shape) {
    qen::Key key;
    key.shape = shape;
    key.time = time;
    key.value = value;
    return key;
}

// The single key sits at time 0 and holds elsewhere because both behaviours of a new Channel
// default to kConstant.
Channel ConstantChannel(float value) {
    Channel channel;
    channel.keys.push_back(MakeKey(0.0f, value));
    return channel;
}

void FitBounds(Layer& layer) {
    if (layer.vertices.empty()) {
        layer.boundsMin = {};
        layer.boundsMax = {};
        return;
    }
    const qen::Vertex& first = layer.vertices.front();
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values 5
    // and 8 give 5 to 8, not 0 to 8.
    layer.boundsMin = {first.x, first.y, first.z};
    layer.boundsMax = layer.boundsMin;
    for (const qen::Vertex& v : layer.vertices) {
        const float p[3] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) {
            layer.boundsMin[i] = std::min(layer.boundsMin[i], p[i]);
            layer.boundsMax[i] = std::max(layer.boundsMax[i], p[i]);
        }
    }
}

// Empties bytes first. After a false return they hold a partial file and must not be used.
bool EncodeSceneFile(const SceneFile& file, std::vector<std::uint8_t>& bytes, std::string& error) {
    Out out(bytes);
    if (!FitsCount(file.models.size()) || !FitsCount(file.objects.size())) {
        error = "the model or object count does not fit in 32 bits";
        return false;
    }
    std::uint8_t* section = out.Add(qen::kModelSectionHeaderBytes);
    std::copy(qen::kModelMagic.begin(), qen::kModelMagic.end(), section);
    qen::PutI32(section + 4, std::int32_t(file.models.size()));
    for (std::size_t m = 0; m < file.models.size(); ++m) {
        const Model& model = file.models[m];
        const std::string where = "model " + std::to_string(m);
        qen::ModelHeader header;
        if (!Named(header.name, model.name, where + " name", error)) return false;
        if (!FitsCount(model.layers.size())) {
            error = where + ": the layer count does not fit in 32 bits";
            return false;
        }
        header.layerCount = std::int32_t(model.layers.size());
        // The header goes out before the layers, so the layer count has to be checked and set
        // first.
        qen::EncodeModelHeader(header, out.Add(qen::kModelHeaderBytes));
        for (std::size_t l = 0; l < model.layers.size(); ++l) {
            if (!EncodeLayer(model.layers[l], where + " layer " + std::to_string(l), out, error)) {
                return false;
            }
        }
    }

    qen::SceneSectionHeader sceneHeader;
    sceneHeader.magic = qen::kSceneMagic;
    sceneHeader.version = qen::kVersion;
    qen::EncodeSceneSectionHeader(sceneHeader, out.Add(qen::kSceneSectionHeaderBytes));
    qen::SceneRecord record;
    if (!Named(record.name, file.sceneName, "scene name", error)) return false;
    record.firstFrame = file.firstFrame;
    record.lastFrame = file.lastFrame;
    record.frameValue3 = file.frameValue3;
    record.frameValue4 = file.frameValue4;
    // The camera isn't counted, though it is stored as an item right before the objects.
    record.objectCount = std::int32_t(file.objects.size());
    record.aspect = file.aspect;
    record.fov1 = file.fov1;
    record.fovY = file.fovY;
    qen::EncodeSceneRecord(record, out.Add(qen::kSceneRecordBytes));
    if (!EncodeItem(file.camera, "camera", out, error)) return false;
    for (std::size_t i = 0; i < file.objects.size(); ++i) {
        if (!EncodeItem(file.objects[i], "object " + std::to_string(i), out, error)) return false;
    }
    return true;
}

bool WriteSceneFile(const std::string& path, const SceneFile& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!EncodeSceneFile(file, bytes, error)) return false;
    // The view takes an explicit length, so zero bytes in the data don't cut the file short.
    return files::WriteWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

} // namespace velkan::scene
