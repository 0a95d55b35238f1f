// The scene file (QEN): a model section and a scene section, little-endian, no padding.
//
// Model section:
//   "QRB" and a zero byte, int32 model count, then per model
//     a 68-byte model header: name (64 bytes, zero-padded), int32 layer count; then per layer
//       a 36-byte layer header: float box minimum x, y, z and maximum x, y, z, int32 index
//       count, int32 vertex count, int32 surface count;
//       vertex count vertices of 24 bytes: float x, y, z, uint32 colour (ARGB), float u, v;
//       index count uint16 indices;
//       surface count surfaces of 72 bytes: texture name (64 bytes, an entry of the image
//       archive), int32 first index, int32 index count.
// Scene section, right after the last model:
//   16 bytes: "QWX" and a zero byte, int32 version (kVersion), 8 bytes nobody reads;
//   a 96-byte scene record: name (64), int32 first frame, last frame, two more frame values,
//   object count, float aspect, a first field of view (kept), the vertical field of view
//   (radians);
//   the camera item, then object count object items. An item is a 92-byte record: int32
//   value, name (64; for an object the name of the model it shows), int32 second value,
//   three floats, int32 parent kind (kParentIsCamera, or an object), int32 parent number
//   (the parent's index among the objects; negative = none); then its nine channels
//   (position x, y, z; heading, pitch, bank; scale x, y, z), each a 12-byte header (int32 key
//   count, pre-behaviour, post-behaviour) and key count keys of 36 bytes: int32 shape, float
//   time, value, p1 to p6.
//
// The format has no limits of its own; a reader checks every count against the bytes that
// are left (LayerFits), every index against its layer's vertices and every surface against
// its layer's indices (IsUsableSurface).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/binary_fields.h"

namespace formats::qen {

inline constexpr std::array<std::uint8_t, 4> kModelMagic = {'Q', 'R', 'B', 0};
inline constexpr std::array<std::uint8_t, 4> kSceneMagic = {'Q', 'W', 'X', 0};
inline constexpr std::int32_t kVersion = 0x10000;

inline constexpr std::size_t kNameBytes = 64;
inline constexpr std::size_t kMaxNameLength = kNameBytes - 1; // the zero must fit

inline constexpr std::size_t kModelSectionHeaderBytes = 8;
inline constexpr std::size_t kModelHeaderBytes = 68;
inline constexpr std::size_t kLayerHeaderBytes = 36;
inline constexpr std::size_t kVertexBytes = 24;
inline constexpr std::size_t kIndexBytes = 2;
inline constexpr std::size_t kSurfaceBytes = 72;
inline constexpr std::size_t kSceneSectionHeaderBytes = 16;
inline constexpr std::size_t kSceneRecordBytes = 96;
inline constexpr std::size_t kItemBytes = 92;
inline constexpr std::size_t kChannelHeaderBytes = 12;
inline constexpr std::size_t kKeyBytes = 36;

inline constexpr int kChannelsPerItem = 9;
// The smallest an item can be: its record and nine empty channels.
inline constexpr std::size_t kMinItemBytes = kItemBytes + kChannelsPerItem * kChannelHeaderBytes;
inline constexpr std::int32_t kParentIsCamera = 3;

// Channel numbers of an item.
enum Channel : int {
    kPositionX = 0,
    kPositionY = 1,
    kPositionZ = 2,
    kHeading = 3,
    kPitch = 4,
    kBank = 5,
    kScaleX = 6,
    kScaleY = 7,
    kScaleZ = 8,
};

// Behaviours before the first and after the last key.
enum Behaviour : std::int32_t {
    kReset = 0,
    kConstant = 1,
    kRepeat = 2,
    kOscillate = 3,
    kOffset = 4,
    kLinear = 5,
};

// Interpolation shapes of the span that ends at a key.
enum Shape : std::int32_t {
    kTcb = 0,
    kHermite = 1,
    kBezier = 2,
    kLine = 3,
    kStepped = 4,
    kBezier2 = 5,
};

using Name = std::array<char, kNameBytes>;

struct ModelHeader {
    Name name{};
    std::int32_t layerCount = 0;
};

struct LayerHeader {
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    std::int32_t indexCount = 0;
    std::int32_t vertexCount = 0;
    std::int32_t surfaceCount = 0;
};

struct Vertex {
    float x = 0, y = 0, z = 0;
    std::uint32_t colour = 0; // 0xAARRGGBB
    float u = 0, v = 0;
};

struct Surface {
    Name textureName{};
    std::int32_t firstIndex = 0;
    std::int32_t indexCount = 0;
};

struct SceneSectionHeader {
    std::array<std::uint8_t, 4> magic{};
    std::int32_t version = 0;
};

struct SceneRecord {
    Name name{};
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 0;
    std::int32_t frameValue3 = 0;
    std::int32_t frameValue4 = 0;
    std::int32_t objectCount = 0;
    float aspect = 0;
    float fov1 = 0;
    float fovY = 0; // radians
};

struct ItemRecord {
    std::int32_t value = 0;
    Name name{};
    std::int32_t value2 = 0;
    std::array<float, 3> vector{};
    std::int32_t parentKind = 0;
    std::int32_t parentNumber = -1;
};

struct ChannelHeader {
    std::int32_t keyCount = 0;
    std::int32_t preBehaviour = 0;
    std::int32_t postBehaviour = 0;
};

struct Key {
    std::int32_t shape = kTcb;
    float time = 0;
    float value = 0;
    std::array<float, 6> p{}; // p1 to p6
};

// ---------------------------------------------------------------------------------------
// Fields.

constexpr std::int32_t GetI32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(GetU32(bytes));
}

inline float GetF32(const std::uint8_t* bytes) {
    const std::uint32_t bits = GetU32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr void PutI32(std::uint8_t* bytes, std::int32_t value) {
    PutU32(bytes, static_cast<std::uint32_t>(value));
}

inline void PutF32(std::uint8_t* bytes, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(bytes, bits);
}

// A name field as read: its last byte is made zero, so the name is always terminated (a
// 64-byte name without a zero keeps its first 63 bytes).
inline Name DecodeName(const std::uint8_t* bytes) {
    Name name{};
    std::memcpy(name.data(), bytes, kNameBytes);
    name[kNameBytes - 1] = '\0';
    return name;
}

constexpr std::string_view NameText(const Name& name) {
    return NameOfField(name);
}

// A name that fits with its zero: at most 63 bytes and no zero byte.
constexpr bool IsStorableName(std::string_view name) {
    return name.size() <= kMaxNameLength && name.find('\0') == std::string_view::npos;
}

constexpr bool SetName(Name& field, std::string_view name) {
    return IsStorableName(name) && SetNameField(field, name);
}

// ---------------------------------------------------------------------------------------
// Records. Each decoder reads exactly its record's bytes; each encoder writes them.

constexpr bool IsModelSectionHeader(const std::uint8_t* bytes, std::size_t size) {
    return StartsWithMagic(bytes, size, kModelMagic, kModelSectionHeaderBytes);
}

inline ModelHeader DecodeModelHeader(const std::uint8_t* bytes) {
    return {DecodeName(bytes), GetI32(bytes + 64)};
}

inline void EncodeModelHeader(const ModelHeader& header, std::uint8_t* bytes) {
    std::memcpy(bytes, header.name.data(), kNameBytes);
    PutI32(bytes + 64, header.layerCount);
}

inline LayerHeader DecodeLayerHeader(const std::uint8_t* bytes) {
    LayerHeader header;
    for (int i = 0; i < 3; ++i) {
        header.boundsMin[i] = GetF32(bytes + 4 * i);
        header.boundsMax[i] = GetF32(bytes + 12 + 4 * i);
    }
    header.indexCount = GetI32(bytes + 24);
    header.vertexCount = GetI32(bytes + 28);
    header.surfaceCount = GetI32(bytes + 32);
    return header;
}

inline void EncodeLayerHeader(const LayerHeader& header, std::uint8_t* bytes) {
    for (int i = 0; i < 3; ++i) {
        PutF32(bytes + 4 * i, header.boundsMin[i]);
        PutF32(bytes + 12 + 4 * i, header.boundsMax[i]);
    }
    PutI32(bytes + 24, header.indexCount);
    PutI32(bytes + 28, header.vertexCount);
    PutI32(bytes + 32, header.surfaceCount);
}

inline Vertex DecodeVertex(const std::uint8_t* bytes) {
    return {GetF32(bytes),      GetF32(bytes + 4),  GetF32(bytes + 8),
            GetU32(bytes + 12), GetF32(bytes + 16), GetF32(bytes + 20)};
}

inline void EncodeVertex(const Vertex& vertex, std::uint8_t* bytes) {
    PutF32(bytes, vertex.x);
    PutF32(bytes + 4, vertex.y);
    PutF32(bytes + 8, vertex.z);
    PutU32(bytes + 12, vertex.colour);
    PutF32(bytes + 16, vertex.u);
    PutF32(bytes + 20, vertex.v);
}

inline Surface DecodeSurface(const std::uint8_t* bytes) {
    return {DecodeName(bytes), GetI32(bytes + 64), GetI32(bytes + 68)};
}

inline void EncodeSurface(const Surface& surface, std::uint8_t* bytes) {
    std::memcpy(bytes, surface.textureName.data(), kNameBytes);
    PutI32(bytes + 64, surface.firstIndex);
    PutI32(bytes + 68, surface.indexCount);
}

constexpr bool IsSceneSectionHeader(const std::uint8_t* bytes, std::size_t size) {
    return StartsWithMagic(bytes, size, kSceneMagic, kSceneSectionHeaderBytes);
}

inline SceneSectionHeader DecodeSceneSectionHeader(const std::uint8_t* bytes) {
    SceneSectionHeader header;
    std::memcpy(header.magic.data(), bytes, 4);
    header.version = GetI32(bytes + 4);
    return header;
}

inline void EncodeSceneSectionHeader(const SceneSectionHeader& header, std::uint8_t* bytes) {
    std::memcpy(bytes, header.magic.data(), 4);
    PutI32(bytes + 4, header.version);
    std::memset(bytes + 8, 0, 8);
}

inline SceneRecord DecodeSceneRecord(const std::uint8_t* bytes) {
    SceneRecord record;
    record.name = DecodeName(bytes);
    record.firstFrame = GetI32(bytes + 64);
    record.lastFrame = GetI32(bytes + 68);
    record.frameValue3 = GetI32(bytes + 72);
    record.frameValue4 = GetI32(bytes + 76);
    record.objectCount = GetI32(bytes + 80);
    record.aspect = GetF32(bytes + 84);
    record.fov1 = GetF32(bytes + 88);
    record.fovY = GetF32(bytes + 92);
    return record;
}

inline void EncodeSceneRecord(const SceneRecord& record, std::uint8_t* bytes) {
    std::memcpy(bytes, record.name.data(), kNameBytes);
    PutI32(bytes + 64, record.firstFrame);
    PutI32(bytes + 68, record.lastFrame);
    PutI32(bytes + 72, record.frameValue3);
    PutI32(bytes + 76, record.frameValue4);
    PutI32(bytes + 80, record.objectCount);
    PutF32(bytes + 84, record.aspect);
    PutF32(bytes + 88, record.fov1);
    PutF32(bytes + 92, record.fovY);
}

inline ItemRecord DecodeItem(const std::uint8_t* bytes) {
    ItemRecord item;
    item.value = GetI32(bytes);
    item.name = DecodeName(bytes + 4);
    item.value2 = GetI32(bytes + 68);
    for (int i = 0; i < 3; ++i)
        item.vector[i] = GetF32(bytes + 72 + 4 * i);
    item.parentKind = GetI32(bytes + 84);
    item.parentNumber = GetI32(bytes + 88);
    return item;
}

inline void EncodeItem(const ItemRecord& item, std::uint8_t* bytes) {
    PutI32(bytes, item.value);
    std::memcpy(bytes + 4, item.name.data(), kNameBytes);
    PutI32(bytes + 68, item.value2);
    for (int i = 0; i < 3; ++i)
        PutF32(bytes + 72 + 4 * i, item.vector[i]);
    PutI32(bytes + 84, item.parentKind);
    PutI32(bytes + 88, item.parentNumber);
}

constexpr ChannelHeader DecodeChannelHeader(const std::uint8_t* bytes) {
    return {GetI32(bytes), GetI32(bytes + 4), GetI32(bytes + 8)};
}

constexpr void EncodeChannelHeader(const ChannelHeader& header, std::uint8_t* bytes) {
    PutI32(bytes, header.keyCount);
    PutI32(bytes + 4, header.preBehaviour);
    PutI32(bytes + 8, header.postBehaviour);
}

inline Key DecodeKey(const std::uint8_t* bytes) {
    Key key;
    key.shape = GetI32(bytes);
    key.time = GetF32(bytes + 4);
    key.value = GetF32(bytes + 8);
    for (int i = 0; i < 6; ++i)
        key.p[i] = GetF32(bytes + 12 + 4 * i);
    return key;
}

inline void EncodeKey(const Key& key, std::uint8_t* bytes) {
    PutI32(bytes, key.shape);
    PutF32(bytes + 4, key.time);
    PutF32(bytes + 8, key.value);
    for (int i = 0; i < 6; ++i)
        PutF32(bytes + 12 + 4 * i, key.p[i]);
}

// ---------------------------------------------------------------------------------------
// Bounds.

// Whether the layer's counts are not negative and its data fits in `bytesLeft` (the bytes
// after its header).
constexpr bool LayerFits(const LayerHeader& header, std::size_t bytesLeft) {
    if (header.indexCount < 0 || header.vertexCount < 0 || header.surfaceCount < 0) return false;
    const std::uint64_t bytes = std::uint64_t(header.vertexCount) * kVertexBytes +
                                std::uint64_t(header.indexCount) * kIndexBytes +
                                std::uint64_t(header.surfaceCount) * kSurfaceBytes;
    return bytes <= bytesLeft;
}

// A surface draws only when it has at least one index; then its range must lie inside the
// layer's indices. A surface of no indices is usable whatever its first index.
constexpr bool IsUsableSurface(const Surface& surface, std::int32_t layerIndexCount) {
    if (surface.indexCount < 1) return true;
    return surface.firstIndex >= 0 &&
           std::int64_t(surface.firstIndex) + surface.indexCount <= layerIndexCount;
}

} // namespace formats::qen
