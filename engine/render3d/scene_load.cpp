// LoadScene: a scene file read whole, checked by ReadSceneFile, then made into the scene's
// models, textures, camera and objects, every step logged.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/log.h"
#include "render3d/scene.h"
#include "render3d/scene_file.h"
#include "win32/win32.h"

namespace qen = formats::qen;

namespace {

constexpr const char* kNotQenText = "ERROR : 正しいQENファイルではありません\n";
constexpr const char* kBrokenText = "ERROR : QENファイルが壊れています\n";

// Closes the file on every way out of ReadWholeFile. A unique_ptr does not call its deleter for
// null, so a failed open never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or false when it cannot be opened or read, or holds more than
// kMaxSceneFileBytes. Read in pieces to its end, never sized by seeking (which reports
// nonsense for folders and devices).
bool ReadWholeFile(const char* name, std::vector<std::uint8_t>* bytes) {
    const std::unique_ptr<std::FILE, FileCloser> file(crt_fopen(name, "rb"));
    if (file == nullptr) return false;
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    bytes->clear();
    for (;;) {
        const std::size_t at = bytes->size();
        // Tested before the buffer grows, so the vector never exceeds the limit by more than one
        // piece.
        if (at > kMaxSceneFileBytes) return false;
        bytes->resize(at + kPiece);
        const std::size_t got = std::fread(bytes->data() + at, 1, kPiece, file.get());
        // Cuts the buffer back to what arrived. A file of 150,000 bytes comes as 65,536, 65,536
        // and 18,928, and the short third piece ends the loop; a file of exactly 65,536 bytes
        // takes a second read that gives 0.
        bytes->resize(at + got);
        if (got < kPiece) break;
    }
    // A short piece means either the end of the file or a read error, and only ferror tells them
    // apart. The size is tested again because the last piece may have passed the limit after the
    // test at the top of the loop.
    return std::ferror(file.get()) == 0 && bytes->size() <= kMaxSceneFileBytes;
}

// Copies the full fixed size, whatever the length of the text, so `field` must have room for
// kNameBytes.
void CopyField(char* field, const qen::Name& name) {
    std::memcpy(field, name.data(), qen::kNameBytes); // terminated by the reader
}

// MakeItems passes true for `logged` for the camera only. SetKeys copies the keys, so `from` may
// go away afterwards.
void SetChannels(CSceneModelData* item, const SceneFileItem& from, bool logged) {
    for (int i = 0; i < qen::kChannelsPerItem; ++i) {
        const SceneFileChannel& channel = from.channels[std::size_t(i)];
        if (logged) {
            Log("       { Channnel %d { Keys [%d] } }\n", i, channel.header.keyCount);
        }
        item->channels[std::size_t(i)].SetKeys(channel.header.preBehaviour,
                                               channel.header.postBehaviour, channel.keys.data(),
                                               channel.header.keyCount);
    }
}

// The caller takes over the new item: MakeItems keeps the camera in camera_ and puts objects into
// sceneObjects_. Only the kind and number of the parent are stored here, since the parent itself
// may not have been made yet.
CSceneModelData* MakeItem(const SceneFileItem& from) {
    auto* item = new CSceneModelData;
    item->itemValue = from.record.value;
    CopyField(item->itemName, from.record.name);
    item->itemValue2 = from.record.value2;
    for (int i = 0; i < 3; ++i)
        item->itemVector[i] = from.record.vector[std::size_t(i)];
    item->parentKind = from.record.parentKind;
    item->parentNumber = from.record.parentNumber;
    Log("    { [%s] ParentItem [%d] ParentNo [%d] }\n", item->itemName, item->parentKind,
        item->parentNumber);
    return item;
}

} // namespace

// Has to run before ReadSections, because FindTexture reads textureArchive_ while the models are
// being made. A null, empty or too long path leaves the field as it was.
void CScene::SetTextureArchive(const char* archive) {
    if (archive == nullptr || archive[0] == '\0') return;
    const std::size_t length = std::strlen(archive);
    // A cut path would name another file: a path that does not fit is not taken.
    if (length >= sizeof textureArchive_) {
        Log("ERROR : アーカイブのパスが長すぎます [%s]\n", archive);
        return;
    }
    std::memcpy(textureArchive_, archive, length + 1);
}

// Each layer becomes a CSceneModel of its own in models_, and the layers of one model share its
// number and stand side by side, which FindModel relies on. Models of 2 and 3 layers give five
// entries numbered 0, 0, 1, 1, 1. A model without layers adds no entry but still uses up a number.
void CScene::MakeModels(const SceneFileContents& contents) {
    Log("Model [%d] {\n", std::int32_t(contents.models.size()));
    std::int32_t number = 0;
    for (const SceneFileModel& model : contents.models) {
        Log("    [%s] / Layer [%d] {\n", model.name.data(), std::int32_t(model.layers.size()));
        for (const SceneFileLayer& layer : model.layers) {
            Log("      Vertex {\n");
            Log("        { Vertex [%d], Polygon [%d], Surface [%d] }\n", layer.header.vertexCount,
                layer.header.indexCount / 3, layer.header.surfaceCount);
            Log("      }\n");
            auto* made = new CSceneModel(model.name.data(), number, layer);
            models_.InsertEnd(made);
            // The result is not needed here: a layer whose buffers could not be made stays in the
            // list, so the layer counts found by FindModel do not depend on the device.
            made->CreateBuffers();
            Log("      Material {\n");
            for (const qen::Surface& surface : layer.surfaces) {
                Log("          { [%d] -> [%d], [%s] }\n", surface.firstIndex, surface.indexCount,
                    surface.textureName.data());
                // A surface without indices is logged but gets no material, and its texture is not
                // loaded.
                if (surface.indexCount < 1) continue;
                auto* material = new CSceneMaterial;
                made->surfaces.InsertEnd(material);
                material->startIndex = surface.firstIndex;
                material->indexCount = surface.indexCount;
                material->texture = FindTexture(surface.textureName.data());
            }
            Log("      }\n");
        }
        Log("    }\n");
        ++number;
    }
    Log("} ");
}

// Runs after MakeModels, since objects look up their models by name. Within it the order matters
// too: all items first, then the parent links, then the cutting of loops.
void CScene::MakeItems(const SceneFileContents& contents) {
    const qen::SceneRecord& record = contents.scene;
    CopyField(sceneName_, record.name);
    firstFrame_ = record.firstFrame;
    lastFrame_ = record.lastFrame;
    frameValue3_ = record.frameValue3;
    frameValue4_ = record.frameValue4;
    aspect_ = record.aspect;
    fov1_ = record.fov1;
    fovY_ = record.fovY;
    Log("Load Scene Data [%s] {\n", sceneName_);
    Log("    Frame [%d] -> [%d]\n", firstFrame_, lastFrame_);
    Log("    Camera Fov(%.3lf, %.3lf), Aspect %.3lf\n", double(fov1_), double(fovY_),
        double(aspect_));
    // Uses the clip planes held at this moment. SetClip builds the matrix again from the stored
    // fovY_ and aspect_, so a later change of planes keeps the file's view.
    D3DXMatrixPerspectiveFovLH(projection_.GetD3DXMatrix(), fovY_, aspect_, nearPlane_, farPlane_);

    camera_ = MakeItem(contents.camera);
    SetChannels(camera_, contents.camera, true);
    for (const SceneFileItem& from : contents.objects) {
        CSceneModelData* object = MakeItem(from);
        sceneObjects_.InsertEnd(object);
        // The object's own name is also the name of the model it draws. When no model has it,
        // layerCount becomes 0 and the loop below does not run, leaving the object's bounds as
        // constructed.
        object->model = FindModel(object->itemName, &object->layerCount);
        // The box around every layer the object draws.
        CListBase* layer = object->model;
        // FindModel counted layerCount along this same run of list entries, so `layer` is not null
        // inside the loop.
        for (std::int32_t i = 0; i < object->layerCount; ++i, layer = layer->GetNext()) {
            const auto* model = static_cast<const CSceneModel*>(layer);
            // The first layer sets the box instead of being merged into it. Layers spanning x 2 to
            // 5 and 4 to 9 give 2 to 9; merging into a box that starts at zero would give 0 to 9.
            if (i == 0) {
                object->boundsMin = model->boundsMin;
                object->boundsMax = model->boundsMax;
                continue;
            }
            D3DXVECTOR3& lo = object->boundsMin;
            D3DXVECTOR3& hi = object->boundsMax;
            lo = D3DXVECTOR3(std::min(lo.x, model->boundsMin.x), std::min(lo.y, model->boundsMin.y),
                             std::min(lo.z, model->boundsMin.z));
            hi = D3DXVECTOR3(std::max(hi.x, model->boundsMax.x), std::max(hi.y, model->boundsMax.y),
                             std::max(hi.z, model->boundsMax.z));
        }
        SetChannels(object, from, false);
    }

    // Parents are looked up only now that all objects are in the list, because an item may name an
    // object that comes after it in the file.
    camera_->parent = FindItem(camera_->parentKind, camera_->parentNumber);
    for (CListBase* object = sceneObjects_.GetTop(); object != nullptr;
         object = object->GetNext()) {
        auto* item = static_cast<CSceneModelData*>(object);
        item->parent = FindItem(item->parentKind, item->parentNumber);
    }
    CutParentLoops();
}

// Needs the parent links already set. Afterwards, following `parent` from any item reaches null
// within as many steps as there are items.
void CScene::CutParentLoops() {
    // Items by number: the camera 0, object k at k + 1, and each one's parent as FindItem
    // found it. Parent links are followed from each item not yet known to end; a link back
    // into the walk closes a loop, and the item of the loop that comes first loses its
    // parent. Every item is walked through once.
    constexpr std::size_t kNone = SIZE_MAX;
    const std::size_t count = std::size_t(sceneObjects_.GetCount()) + 1;
    std::vector<CSceneModelData*> items;
    items.reserve(count);
    items.push_back(camera_);
    for (CListBase* object = sceneObjects_.GetTop(); object != nullptr;
         object = object->GetNext()) {
        items.push_back(static_cast<CSceneModelData*>(object));
    }
    std::vector<std::size_t> parentOf(count, kNone);
    for (std::size_t i = 0; i < count; ++i) {
        const CSceneModelData& item = *items[i];
        if (item.parent == nullptr) continue;
        // Applies the same test as FindItem, so the number names the item that `parent` points to:
        // object 3 is item 4. Items with a null parent were skipped above, so a negative
        // parentNumber does not get here. A camera that names itself as parent becomes a loop of
        // one.
        parentOf[i] =
            item.parentKind == qen::kParentIsCamera ? 0 : std::size_t(item.parentNumber) + 1;
    }

    enum : std::uint8_t { kUnseen, kOnWalk, kEnds };
    std::vector<std::uint8_t> mark(count, kUnseen);
    std::vector<std::size_t> walk;
    for (std::size_t start = 0; start < count; ++start) {
        walk.clear();
        std::size_t i = start;
        while (i != kNone && mark[i] == kUnseen) {
            mark[i] = kOnWalk;
            walk.push_back(i);
            i = parentOf[i];
        }
        // A kOnWalk mark means this walk has met itself; a kEnds mark means it joined a chain
        // already settled. With parents 1 to 3, 3 to 2 and 2 to 3, the walk 1, 3, 2 meets 3 again.
        // The loop is 3 and 2, so item 2 loses its parent, while item 1, outside the loop, keeps
        // its own.
        if (i != kNone && mark[i] == kOnWalk) {
            std::size_t first = i;
            // For an item that is its own parent the loop body never runs, and `first` stays that
            // item.
            for (std::size_t j = parentOf[i]; j != i; j = parentOf[j])
                first = std::min(first, j);
            items[first]->parent = nullptr;
            parentOf[first] = kNone;
        }
        // Any loop on this walk has been cut by now, so all its items lead to an end and later
        // walks can stop at them.
        for (std::size_t on : walk)
            mark[on] = kEnds;
    }
}

// Returns a scene even when the bytes are refused; it then lacks what could not be read, and the
// log says why. The bytes are needed only during the call, because the scene's layers copy their
// vertices and indices.
CScene* LoadSceneFromBytes(const std::uint8_t* bytes, std::size_t size, const char* archive) {
    auto* scene = new CScene;
    scene->SetTextureArchive(archive);
    scene->ReadSections(bytes, size);
    Log("}\n");
    return scene;
}

CScene* LoadScene(const char* file, const char* archive) {
    auto* scene = new CScene;
    scene->SetTextureArchive(archive);
    std::vector<std::uint8_t> bytes;
    if (file == nullptr || !ReadWholeFile(file, &bytes)) {
        Log("ERROR : ファイル[%s]が読めません\n", file != nullptr ? file : "");
    } else {
        scene->ReadSections(bytes.data(), bytes.size());
    }
    Log("}\n");
    return scene;
}

void CScene::ReadSections(const std::uint8_t* bytes, std::size_t size) {
    SceneFileContents contents;
    const SceneFileStatus status = ReadSceneFile(bytes, size, &contents);
    // Two switches, because the models are made between them. The first leaves when there are no
    // models to use; the second handles a bad scene section after MakeModels, so such a scene has
    // its models and textures but no camera or objects.
    switch (status) {
    case SceneFileStatus::kNotModelFile:
        Log("%s", kNotQenText);
        return;
    case SceneFileStatus::kBrokenModels:
        Log("%s", kBrokenText);
        return;
    default:
        break;
    }
    MakeModels(contents);
    switch (status) {
    case SceneFileStatus::kNotSceneFile:
        Log("%s", kNotQenText);
        return;
    case SceneFileStatus::kBadVersion:
        Log("ERROR : 正しいバージョンではありません\n");
        return;
    case SceneFileStatus::kBrokenScene:
        Log("%s", kBrokenText);
        return;
    default:
        MakeItems(contents);
        return;
    }
}
