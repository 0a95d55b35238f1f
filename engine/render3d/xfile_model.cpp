// X-file model loading: CreateModelFromX and the CModel walk over the file's objects.

#include "render3d/xfile_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "dxfile/dxfile.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "graphics/d3d_text.h"
#include "graphics/device.h"
#include "render3d/anime_frame.h"
#include "render3d/frame.h"
#include "render3d/mesh.h"
#include "render3d/model.h"
#include "render3d/skin_mesh.h"

namespace {

// The three skinning templates of the DirectX 8 X-file format.
constexpr char kSkinTemplates[] = "xof 0303txt 0032\n"
                                  "template XSkinMeshHeader {\n"
                                  " <3cf169ce-ff7c-44ab-93c0-f78f62d172e2>\n"
                                  " WORD nMaxSkinWeightsPerVertex;\n"
                                  " WORD nMaxSkinWeightsPerFace;\n"
                                  " WORD nBones;\n"
                                  "}\n"
                                  "template VertexDuplicationIndices {\n"
                                  " <b8d65549-d7c9-4995-89cf-53a9a8b031e3>\n"
                                  " DWORD nIndices;\n"
                                  " DWORD nOriginalVertices;\n"
                                  " array DWORD indices[nIndices];\n"
                                  "}\n"
                                  "template SkinWeights {\n"
                                  " <6f0d123b-bad2-4167-a0d0-80224f25fabb>\n"
                                  " STRING transformNodeName;\n"
                                  " DWORD nWeights;\n"
                                  " array DWORD vertexIndices[nWeights];\n"
                                  " array FLOAT weights[nWeights];\n"
                                  " Matrix4x4 matrixOffset;\n"
                                  "}\n";

constexpr int kNameBytes = 256;

enum KeyType : std::uint32_t {
    kRotationKeys = 0,
    kScaleKeys = 1,
    kPositionKeys = 2,
    kMatrixKeys = 4,
};

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing
// and the cleanup paths need no checks.
template <class T> void ReleaseCom(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// The object's name, cut to 255 characters; empty for none.
void ReadName(IDirectXFileObject* object, char (&out)[kNameBytes]) {
    // Zeroing the whole array gives the empty name for the early returns and the terminator that
    // strncpy leaves out when it cuts: a 300-character name keeps 255 characters and a zero.
    std::memset(out, 0, sizeof(out));
    DWORD size = 0;
    if (FAILED(object->GetName(nullptr, &size)) || size == 0) return;
    // One byte more than the reported size, so the text ends in a zero whether or not the size
    // counted one.
    std::vector<char> name(size + 1, '\0');
    DWORD held = size;
    if (FAILED(object->GetName(name.data(), &held))) return;
    std::strncpy(out, name.data(), sizeof(out) - 1);
}

bool IsType(IDirectXFileData* data, const GUID& type) {
    const GUID* t = nullptr;
    return SUCCEEDED(data->GetType(&t)) && t != nullptr && *t == type;
}

// Reads the packed AnimationKey data: key type, key count, then per key a time, a value
// count and the values. Every count is checked against the bytes there.
class KeyReader {
public:
    KeyReader(const std::uint8_t* data, DWORD size) : data_(data), size_(size) {}

    bool Word(std::uint32_t* out) {
        // at_ never passes size_, so this unsigned subtraction cannot wrap. A failed read leaves
        // the position where it was.
        if (size_ - at_ < 4) return false;
        std::memcpy(out, data_ + at_, 4);
        at_ += 4;
        return true;
    }
    // `count` floats, at most `keep` of them into out (the rest skipped).
    bool Floats(std::uint32_t count, float* out, std::uint32_t keep) {
        // Dividing the bytes left, rather than multiplying count, keeps a huge count from
        // overflowing; after this check count * 4 fits as well.
        if ((size_ - at_) / 4 < count) return false;
        std::memcpy(out, data_ + at_, std::size_t(std::min(count, keep)) * 4);
        // Advances over all the values, not just the kept ones, so the next read starts at the
        // next key.
        at_ += count * 4;
        return true;
    }
    DWORD Left() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    DWORD size_;
    DWORD at_ = 0;
};

// The keys of one AnimationKey object into the animation, replacing any list of the same
// type. A block whose counts disagree with its data, or whose keys hold too few values for
// their type, is refused whole.
bool StoreKeys(CAnimeFrame* animation, IDirectXFileData* data) {
    DWORD size = 0;
    void* bytes = nullptr;
    if (FAILED(data->GetData(nullptr, &size, &bytes)) || bytes == nullptr) return false;
    KeyReader reader(static_cast<const std::uint8_t*>(bytes), size);
    std::uint32_t type = 0, count = 0;
    if (!reader.Word(&type) || !reader.Word(&count)) return false;
    // The number of floats a key of this type must have. A key may carry more; the surplus is read
    // past and dropped.
    std::uint32_t needed = 0;
    switch (type) {
    case kRotationKeys:
        needed = 4;
        break;
    case kScaleKeys:
    case kPositionKeys:
        needed = 3;
        break;
    case kMatrixKeys:
        needed = 16;
        break;
    default:
        return true; // other key types are not used
    }
    // Each key takes at least its time, its value count and its values.
    if (count > reader.Left() / ((2 + needed) * 4)) return false;
    // Keys are gathered in local lists and handed over only after the last one has been read, so a
    // block that fails halfway leaves the animation's existing keys alone.
    std::vector<RotationKey> rotations;
    std::vector<VectorKey> vectors;
    std::vector<MatrixKey> matrices;
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t time = 0, values = 0;
        float v[16] = {};
        if (!reader.Word(&time) || !reader.Word(&values) || values < needed ||
            !reader.Floats(values, v, 16)) {
            return false;
        }
        const auto t = static_cast<std::int32_t>(time);
        if (type == kRotationKeys) {
            // The file stores a rotation with w first; RotationKey takes x, y, z and then w, so
            // v[0] moves to the end.
            rotations.push_back(RotationKey{t, v[1], v[2], v[3], v[0]});
        } else if (type == kMatrixKeys) {
            MatrixKey key{t, CMatrix()};
            key.matrix.CopyFrom(v);
            matrices.push_back(key);
        } else {
            // Scale and position keys share this list, since both are a time and three floats. The
            // switch below decides which of the two it becomes.
            vectors.push_back(VectorKey{t, v[0], v[1], v[2]});
        }
    }
    switch (type) {
    case kRotationKeys:
        animation->SetRotationKeys(std::move(rotations));
        break;
    case kScaleKeys:
        animation->SetScaleKeys(std::move(vectors));
        break;
    case kPositionKeys:
        animation->SetPositionKeys(std::move(vectors));
        break;
    default:
        animation->SetMatrixKeys(std::move(matrices));
        break;
    }
    return true;
}

void LogMeshLine(CMesh* mesh) {
    const CVector3& lo = mesh->GetBoxMin();
    const CVector3& hi = mesh->GetBoxMax();
    Log("\tMesh { Vertex %d, Index %d, (%8.3lf,%8.3lf,%8.3lf)-(%8.3lf,%8.3lf,%8.3lf), %.3lfKB}\n",
        mesh->GetVertexCount(), mesh->GetIndexCount(), double(lo.x), double(lo.y), double(lo.z),
        double(hi.x), double(hi.y), double(hi.z), double(mesh->GetMemorySize()) / 1024.0);
}

} // namespace

// Builds the model in stages: the root frame, the templates, the opened file, then LoadFromX for
// the objects. Each failure is logged and returns the model as it stands, so the result does not
// tell a caller whether loading worked. COM must already be initialized on this thread.
CModel* CreateModelFromX(const char* file, ProgressCallback progress) {
    CModel* model = NewModel();
    auto* root = new CFrame;
    root->SetName("MASTER_FRAME");
    model->SetRootFrame(root);
    // The root also goes into the frame list, so the searches by name in LoadAnimation and
    // FindBones can reach it.
    model->GetFrameList()->InsertEnd(root);
    if (file == nullptr) file = "";

    IDirectXFile* xfile = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CDirectXFile, nullptr, CLSCTX_ALL, IID_IDirectXFile,
                                reinterpret_cast<LPVOID*>(&xfile))) ||
        xfile == nullptr) {
        Log("ERROR Xファイルインスタンスの作成に失敗\n");
        return model;
    }
    if (progress != nullptr) progress(0);
    // Templates have to be registered before the enumerator is created, because the parser can
    // only read objects whose template it knows. The skinning templates follow the standard ones,
    // whose Matrix4x4 type SkinWeights uses.
    if (FAILED(xfile->RegisterTemplates(const_cast<unsigned char*>(D3DRM_XTEMPLATES),
                                        D3DRM_XTEMPLATE_BYTES))) {
        Log("ERROR D3DRMテンプレートの登録に失敗\n");
        xfile->Release();
        return model;
    }
    // The size leaves out the string's terminating zero, which is not part of the template text.
    if (FAILED(xfile->RegisterTemplates(const_cast<char*>(kSkinTemplates),
                                        DWORD(sizeof(kSkinTemplates) - 1)))) {
        Log("ERROR D3D8テンプレートの登録に失敗\n");
        xfile->Release();
        return model;
    }
    if (progress != nullptr) progress(0);

    // A relative file name is resolved against the current directory, so this has to come before
    // the open.
    SetCurrentDirectoryToExe();
    Log("%s {\n", file);
    IDirectXFileEnumObject* enumerator = nullptr;
    HRESULT result =
        xfile->CreateEnumObject(const_cast<char*>(file), DXFILELOAD_FROMFILE, &enumerator);
    // When the file does not open, the same name is tried as a resource of type XFILE in the
    // program. The error logged below is then the one from this second attempt.
    if (FAILED(result)) {
        enumerator = nullptr;
        DXFILELOADRESOURCE resource{GetInstanceHandle(), file, "XFILE"};
        result = xfile->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, &enumerator);
    }
    if (FAILED(result) || enumerator == nullptr) {
        Log("ERROR 列挙オブジェクトの作成に失敗\nファイルがないか無効な可能性があります [%s]\n",
            GetD3DErrorText(result, nullptr));
        xfile->Release();
        return model;
    }
    if (progress != nullptr) progress(0);
    model->LoadFromX(enumerator, progress);
    if (progress != nullptr) progress(0);
    enumerator->Release();
    xfile->Release();
    if (progress != nullptr) progress(0);
    return model;
}

// Walks the top-level objects and sends each to the loader for its type; other types are passed
// over. The loaders' results are ignored, so one bad object does not stop its siblings. The return
// value is the code that ended the walk, which after a complete file is DXFILEERR_NOMOREOBJECTS
// and not a success.
HRESULT CModel::LoadFromX(IDirectXFileEnumObject* enumerator, ProgressCallback progress) {
    if (enumerator == nullptr) return DXFILEERR_BADVALUE;
    HRESULT result = DXFILE_OK;
    for (;;) {
        IDirectXFileData* data = nullptr;
        result = enumerator->GetNextDataObject(&data);
        if (FAILED(result) || data == nullptr) break;
        if (IsType(data, TID_D3DRMFrame)) {
            // The loaders get no progress callback from here; progress is reported once for each
            // top-level object instead.
            LoadFrame(data, rootFrame_, nullptr);
        } else if (IsType(data, TID_D3DRMMesh)) {
            LoadMesh(data, rootFrame_, nullptr);
        } else if (IsType(data, TID_D3DRMAnimationSet)) {
            LoadAnimationSet(data, nullptr);
        }
        data->Release();
        if (progress != nullptr) progress(0);
    }
    // Bones are bound only after the whole file is read, because a mesh can name frames that come
    // later in it.
    for (CListBase* m = meshList_.GetTop(); m != nullptr; m = m->GetNext()) {
        static_cast<CMesh*>(m)->FindBones(&frameList_);
    }
    // An estimate that serves only the log line. Ten frames and no meshes give 10 * 536 + 272 =
    // 5632 bytes, shown as 5.500.
    double bytes = double(frameList_.GetCount()) * 536.0 + 272.0;
    for (CListBase* m = meshList_.GetTop(); m != nullptr; m = m->GetNext()) {
        bytes += double(static_cast<CMesh*>(m)->GetMemorySize());
    }
    Log("} Frame %d / Mesh %d / %8.3lf KByteUse / Complete!\n", frameList_.GetCount(),
        meshList_.GetCount(), bytes / 1024.0);
    return result;
}

HRESULT CModel::LoadFrameTransform(IDirectXFileData* data, CFrame* frame) {
    if (data == nullptr || frame == nullptr) return DXFILEERR_BADVALUE;
    DWORD size = 0;
    void* bytes = nullptr;
    const HRESULT result = data->GetData(nullptr, &size, &bytes);
    if (FAILED(result)) return result;
    // A matrix needs 64 bytes. Shorter data is refused before the copy and leaves both of the
    // frame's matrices unchanged.
    if (bytes == nullptr || size < 16 * sizeof(float)) return DXFILEERR_BADARRAYSIZE;
    float m[16];
    std::memcpy(m, bytes, sizeof(m));
    frame->BaseMatrix().CopyFrom(m);
    // Base and local start out equal, so a frame that no animation has touched already stands in
    // its file pose.
    frame->LocalMatrix().CopyFrom(m);
    return DXFILE_OK;
}

// The frame enters the list before its children are read, so a parent always stands ahead of its
// descendants there. The list keeps the frame; the pointer returned is for filling it in.
CFrame* CModel::LoadFrameObject(IDirectXFileData* data, CFrame* parent) {
    auto* frame = new CFrame;
    frameList_.InsertEnd(frame);
    frame->SetParent(parent);
    char name[kNameBytes];
    ReadName(data, name);
    frame->SetName(name);
    return frame;
}

// Recurses once for each level of nested frames, passing the new frame down as the parent of what
// it contains. Like LoadFromX it returns the code that ended the loop, so an ordinary end is also
// a failure code.
HRESULT CModel::LoadFrame(IDirectXFileData* data, CFrame* parent, ProgressCallback progress) {
    if (data == nullptr) return DXFILEERR_BADVALUE;
    CFrame* frame = LoadFrameObject(data, parent);
    for (;;) {
        IDirectXFileObject* child = nullptr;
        const HRESULT result = data->GetNextObject(&child);
        if (FAILED(result) || child == nullptr) return result;
        IDirectXFileData* childData = nullptr;
        // The child and the data interface queried from it are separate references, and each is
        // released on its own. A child that is not a data object is skipped.
        if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileData,
                                            reinterpret_cast<LPVOID*>(&childData))) &&
            childData != nullptr) {
            if (IsType(childData, TID_D3DRMFrameTransformMatrix)) {
                LoadFrameTransform(childData, frame);
            } else if (IsType(childData, TID_D3DRMFrame)) {
                LoadFrame(childData, frame, progress);
            } else if (IsType(childData, TID_D3DRMMesh)) {
                LoadMesh(childData, frame, progress);
            }
            childData->Release();
        }
        child->Release();
    }
}

// Turns one mesh object into a CMesh or CSkinMesh in the mesh list. D3DX reads both kinds as a
// skin mesh, and the bone count then picks the class. The D3DX objects are only needed during the
// call and are released on every path.
HRESULT CModel::LoadMesh(IDirectXFileData* data, CFrame* frame, ProgressCallback progress) {
    if (data == nullptr) return DXFILEERR_BADVALUE;
    char name[kNameBytes];
    ReadName(data, name);
    ID3DXBuffer* materials = nullptr;
    ID3DXBuffer* boneNames = nullptr;
    ID3DXBuffer* boneTransforms = nullptr;
    ID3DXSkinMesh* skin = nullptr;
    DWORD materialCount = 0;
    const HRESULT loaded =
        D3DXLoadSkinMeshFromXof(data, D3DXMESH_MANAGED, GetDevice(), nullptr, &materials,
                                &materialCount, &boneNames, &boneTransforms, &skin);
    if (FAILED(loaded) || skin == nullptr) {
        Log("    Error : メッシュ [%s] の読み込みに失敗\n", name);
        ReleaseCom(materials);
        ReleaseCom(boneNames);
        ReleaseCom(boneTransforms);
        ReleaseCom(skin);
        // D3DX can report success and still hand back no mesh; that case gets an error code of its
        // own.
        return FAILED(loaded) ? loaded : D3DXERR_INVALIDDATA;
    }

    CMesh* mesh = nullptr;
    const DWORD bones = skin->GetNumBones();
    if (bones > 0) {
        auto* skinned = new CSkinMesh;
        // One offset matrix a bone, as many as the buffer really holds.
        const DWORD held = boneTransforms != nullptr
                               ? boneTransforms->GetBufferSize() / DWORD(sizeof(D3DXMATRIX))
                               : 0;
        // All the offsets or none: 20 bones need 1280 bytes, and a buffer even one byte short
        // gives null, for which SetBones uses the identity on every bone.
        const auto* offsets =
            boneTransforms != nullptr && held >= bones
                ? static_cast<const D3DXMATRIX*>(boneTransforms->GetBufferPointer())
                : nullptr;
        // Has to precede the mesh's LoadMesh, which refuses a skinned mesh with a bone count of 0.
        // SetBones copies the offsets and takes its own reference to the names, so both buffers
        // can be released below.
        skinned->SetBones(boneNames, offsets, std::int32_t(bones));
        Log("    SkinnedMesh [%d BONE]\n", int(bones));
        mesh = skinned;
    } else {
        mesh = new CMesh;
    }
    meshList_.InsertEnd(mesh);
    mesh->SetName(name);
    mesh->SetFrame(frame);
    mesh->LoadMaterials(materialCount, materials, progress);

    ID3DXMesh* working = nullptr;
    bool ok = mesh->LoadMesh(skin, &working, progress) != 0 && working != nullptr;
    if (ok) {
        // The stride follows from the vertex type, which CSkinMesh sets inside LoadMesh, so it
        // cannot be worked out any earlier.
        mesh->SetStride(GetMeshVertexStride(mesh->GetVertexType()));
        // Both counts are capped to fit a signed 32-bit integer. Faces are cut to 715827882 first,
        // so three indices each give at most 2147483646; 12 faces give 36 indices.
        mesh->SetCounts(std::int32_t(std::min<DWORD>(working->GetNumVertices(), 0x7FFFFFFF)),
                        std::int32_t(std::min<DWORD>(working->GetNumFaces(), 0x7FFFFFFF / 3) * 3));
        // Reads from the working mesh, so it has to run before that mesh is released below.
        mesh->ReadVertices(working, progress);
        // Without master copies the mesh has nothing to draw or pick.
        ok = mesh->GetMasterVertices() != nullptr && mesh->GetMasterIndices() != nullptr;
    }
    if (ok) {
        LogMeshLine(mesh);
    } else {
        Log("    Error : メッシュ [%s] の読み込みに失敗\n", name);
        // Only the failing path releases the mesh; a good one stays with the list it was inserted
        // into.
        mesh->Release();
    }
    ReleaseCom(working);
    ReleaseCom(skin);
    ReleaseCom(boneNames);
    ReleaseCom(boneTransforms);
    ReleaseCom(materials);
    return ok ? DXFILE_OK : D3DXERR_INVALIDDATA;
}

// Hands each animation in the set to LoadAnimation and skips other children. As in LoadFrame, the
// result is the code that ended the loop.
HRESULT CModel::LoadAnimationSet(IDirectXFileData* data, ProgressCallback progress) {
    if (data == nullptr) return DXFILEERR_BADVALUE;
    char name[kNameBytes];
    ReadName(data, name);
    for (;;) {
        IDirectXFileObject* child = nullptr;
        const HRESULT result = data->GetNextObject(&child);
        if (FAILED(result) || child == nullptr) return result;
        IDirectXFileData* childData = nullptr;
        if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileData,
                                            reinterpret_cast<LPVOID*>(&childData))) &&
            childData != nullptr) {
            if (IsType(childData, TID_D3DRMAnimation)) LoadAnimation(childData, progress);
            childData->Release();
        }
        child->Release();
    }
}

// Builds one animation from two kinds of children: a reference that names the frame to move, and
// data objects that hold keys. They may come in either order, since both only fill in the same
// CAnimeFrame. Frames are searched among those loaded so far, so a frame has to precede its
// animation in the file.
HRESULT CModel::LoadAnimation(IDirectXFileData* data, ProgressCallback) {
    if (data == nullptr) return DXFILEERR_BADVALUE;
    auto* animation = new CAnimeFrame;
    animationList_.InsertEnd(animation);
    for (;;) {
        IDirectXFileObject* child = nullptr;
        const HRESULT result = data->GetNextObject(&child);
        if (FAILED(result) || child == nullptr) return result;
        IDirectXFileDataReference* reference = nullptr;
        IDirectXFileData* childData = nullptr;
        // Asked for first because a child is either a reference or a data object; the second query
        // runs only when this one fails.
        if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileDataReference,
                                            reinterpret_cast<LPVOID*>(&reference))) &&
            reference != nullptr) {
            IDirectXFileData* target = nullptr;
            if (SUCCEEDED(reference->Resolve(&target)) && target != nullptr) {
                if (IsType(target, TID_D3DRMFrame)) {
                    char name[kNameBytes];
                    ReadName(target, name);
                    animation->SetFrameName(name);
                    for (CListBase* f = frameList_.GetTop(); f != nullptr; f = f->GetNext()) {
                        auto* frame = static_cast<CFrame*>(f);
                        // The loop does not stop at the first match, so every loaded frame of this
                        // name gets the animation.
                        if (frame->IsName(name) != 0) frame->SetAnimation(animation);
                    }
                }
                target->Release();
            }
            reference->Release();
        } else if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileData,
                                                   reinterpret_cast<LPVOID*>(&childData))) &&
                   childData != nullptr) {
            // Each key object fills the list of its own type, so rotation, scale and position keys
            // can arrive as separate children. A refused block is dropped and the walk goes on.
            if (IsType(childData, TID_D3DRMAnimationKey)) StoreKeys(animation, childData);
            childData->Release();
        }
        child->Release();
    }
}
