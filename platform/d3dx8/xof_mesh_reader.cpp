// Reading a Mesh data object of an X file: its packed data and that of its children, each
// count and index checked against what is there.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "com_held.h"
#include "xof_mesh.h"

namespace d3dx8_internal {
namespace {

// Packed template data read front to back; every read checks what is left.
class Packed {
public:
    // Keeps a pointer without copying, so the data must outlive the reader.
    Packed(const void* data, DWORD size) : at_(static_cast<const BYTE*>(data)), left_(size) {}

    bool Bytes(void* out, std::size_t size) {
        // A failed read moves nothing. The check on `size` below keeps a null pointer of empty
        // data away from memcpy.
        if (size > left_) return false;
        if (size > 0) std::memcpy(out, at_, size);
        at_ += size;
        left_ -= size;
        return true;
    }
    template <class T> bool Value(T* out) { return Bytes(out, sizeof *out); }
    // A count of elements of `elementBytes` each that the data can still hold.
    bool Count(DWORD* count, std::size_t elementBytes) {
        // The elements are not consumed, just checked for room. Callers size their vectors after
        // this, so a count of 100 vectors with 40 bytes left fails before anything is allocated.
        return Value(count) && std::size_t(*count) * elementBytes <= left_;
    }
    bool String(std::string* out) {
        // The data holds a pointer to the text, not the characters. Null reads as an empty string.
        const char* text = nullptr;
        if (!Value(&text)) return false;
        out->assign(text != nullptr ? text : "");
        return true;
    }
    bool AtEnd() const { return left_ == 0; }

private:
    const BYTE* at_;
    std::size_t left_;
};

bool DataOf(IDirectXFileData* data, Packed* packed) {
    DWORD size = 0;
    void* bytes = nullptr;
    // A null pointer is accepted when the size is 0.
    if (FAILED(data->GetData(nullptr, &size, &bytes)) || (bytes == nullptr && size > 0)) {
        return false;
    }
    *packed = Packed(bytes, size);
    return true;
}

// A type that cannot be read counts as no match, so such a child is passed over like one of an
// unknown kind.
bool IsType(IDirectXFileData* data, const GUID& type) {
    const GUID* actual = nullptr;
    return SUCCEEDED(data->GetType(&actual)) && actual != nullptr && *actual == type;
}

// Each child of `data` that is a data object, or (when `resolve`) the data object a
// reference names, handed to `visit`; false when the children cannot be read, a reference
// names nothing, or `visit` says so.
template <class Visit> bool ForEachChild(IDirectXFileData* data, bool resolve, Visit visit) {
    for (;;) {
        Held<IDirectXFileObject> child;
        const HRESULT next = data->GetNextObject(child.Out());
        // Running out of children is the normal end; other failures make the whole walk fail.
        if (next == DXFILEERR_NOMOREOBJECTS) return true;
        if (FAILED(next) || !child) return false;
        Held<IDirectXFileData> object;
        if (child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(object.Out())) !=
            S_OK) {
            Held<IDirectXFileDataReference> reference;
            // Children that are neither data nor a reference are skipped, as are references when
            // `resolve` is false.
            if (!resolve ||
                child->QueryInterface(IID_IDirectXFileDataReference,
                                      reinterpret_cast<LPVOID*>(reference.Out())) != S_OK) {
                continue;
            }
            if (FAILED(reference->Resolve(object.Out())) || !object) return false;
        }
        if (!visit(object.Get())) return false;
    }
}

// A list of faces (MeshFace): each a corner count (at least `minimum`) and its indices.
bool ReadFaces(Packed* packed, DWORD faces, DWORD minimum, std::vector<DWORD>* starts,
               std::vector<DWORD>* indices) {
    starts->clear();
    indices->clear();
    for (DWORD face = 0; face < faces; ++face) {
        DWORD count = 0;
        // Each index takes 4 bytes. The minimum is 3 for the mesh's own faces and 0 for normals,
        // whose counts are compared with the mesh's afterwards.
        if (!packed->Count(&count, 4) || count < minimum) return false;
        starts->push_back(DWORD(indices->size()));
        const std::size_t first = indices->size();
        indices->resize(first + count);
        if (!packed->Bytes(indices->data() + first, std::size_t(count) * 4)) return false;
    }
    // The closing entry lets a face's corners be found as starts[f] up to starts[f + 1]: a
    // triangle and a quad give 0, 3, 7.
    starts->push_back(DWORD(indices->size()));
    return true;
}

bool ReadVectors(Packed* packed, std::vector<D3DXVECTOR3>* vectors) {
    DWORD count = 0;
    if (!packed->Count(&count, sizeof(D3DXVECTOR3))) return false;
    vectors->resize(count);
    return packed->Bytes(vectors->data(), std::size_t(count) * sizeof(D3DXVECTOR3));
}

// True for an empty list, whatever the limit.
bool AllBelow(const std::vector<DWORD>& values, std::size_t limit) {
    return std::all_of(values.begin(), values.end(), [&](DWORD v) { return v < limit; });
}

D3DCOLORVALUE ColourOf(const float rgba[4]) {
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

BYTE ColourByte(float value) {
    // Written as a negation so that a NaN gives 0 too and does not reach lround. In between, 0.5
    // gives 127.5, rounded to 128.
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return BYTE(std::lround(value * 255.0f));
}

// Needs the mesh's faces to be read already, since the normals must have the same face layout.
// Corner i then uses cornerNormals[i], which is how SplitVertices pairs them.
bool ReadNormals(IDirectXFileData* data, XofMesh* mesh) {
    Packed packed(nullptr, 0);
    DWORD faces = 0;
    std::vector<DWORD> starts;
    if (!DataOf(data, &packed) || !ReadVectors(&packed, &mesh->normals) ||
        !packed.Count(&faces, 4) || faces + 1 != mesh->faceStarts.size() ||
        !ReadFaces(&packed, faces, 0, &starts, &mesh->cornerNormals) || !packed.AtEnd()) {
        return false;
    }
    // One normal for each corner of each face.
    if (starts != mesh->faceStarts) return false;
    mesh->hasNormals = true;
    // SplitVertices indexes the normals with these values unchecked.
    return AllBelow(mesh->cornerNormals, mesh->normals.size());
}

bool ReadTexCoords(IDirectXFileData* data, XofMesh* mesh) {
    Packed packed(nullptr, 0);
    DWORD count = 0;
    // Two floats a vertex, and exactly one pair for each position, as FillMesh looks them up by
    // file vertex.
    if (!DataOf(data, &packed) || !packed.Count(&count, 8) || count != mesh->positions.size()) {
        return false;
    }
    mesh->texCoords.resize(std::size_t(count) * 2);
    mesh->hasTexCoords = true;
    return packed.Bytes(mesh->texCoords.data(), std::size_t(count) * 8) && packed.AtEnd();
}

bool ReadColours(IDirectXFileData* data, XofMesh* mesh) {
    Packed packed(nullptr, 0);
    DWORD count = 0;
    // Each entry is a 4-byte vertex index and four floats. The list may be shorter than the
    // vertices and in any order.
    if (!DataOf(data, &packed) || !packed.Count(&count, 20)) return false;
    // Vertices the list does not name stay opaque white; for one named twice the last entry
    // counts.
    mesh->colours.assign(mesh->positions.size(), 0xFFFFFFFFu);
    mesh->hasColours = true;
    for (DWORD i = 0; i < count; ++i) {
        DWORD vertex = 0;
        float rgba[4];
        if (!packed.Value(&vertex) || !packed.Bytes(rgba, sizeof rgba) ||
            vertex >= mesh->positions.size()) {
            return false;
        }
        // The file's red, green, blue, alpha order becomes ARGB: 1, 0.5, 0, 1 gives 0xFFFF8000.
        mesh->colours[vertex] = D3DCOLOR(ColourByte(rgba[3])) << 24 |
                                D3DCOLOR(ColourByte(rgba[0])) << 16 |
                                D3DCOLOR(ColourByte(rgba[1])) << 8 | ColourByte(rgba[2]);
    }
    return packed.AtEnd();
}

bool ReadMaterial(IDirectXFileData* data, XofMaterial* material) {
    Packed packed(nullptr, 0);
    float face[4], power, specular[3], emissive[3];
    if (!DataOf(data, &packed) || !packed.Bytes(face, sizeof face) || !packed.Value(&power) ||
        !packed.Bytes(specular, sizeof specular) || !packed.Bytes(emissive, sizeof emissive) ||
        !packed.AtEnd()) {
        return false;
    }
    material->material.Diffuse = ColourOf(face);
    // The data has no ambient colour, and its specular and emissive colours have no alpha, so
    // these are filled in here.
    material->material.Ambient = {0, 0, 0, 0};
    material->material.Specular = {specular[0], specular[1], specular[2], 1};
    material->material.Emissive = {emissive[0], emissive[1], emissive[2], 1};
    material->material.Power = power;
    return ForEachChild(data, false, [&](IDirectXFileData* child) {
        // The first texture name that isn't empty is kept. An empty one leaves hasTexture false,
        // so a later child can still supply it.
        if (!IsType(child, TID_D3DRMTextureFilename) || material->hasTexture) return true;
        Packed name(nullptr, 0);
        if (!DataOf(child, &name) || !name.String(&material->texture) || !name.AtEnd()) {
            return false;
        }
        material->hasTexture = !material->texture.empty();
        return true;
    });
}

bool ReadMaterialList(IDirectXFileData* data, XofMesh* mesh) {
    Packed packed(nullptr, 0);
    DWORD count = 0, entries = 0;
    // `count` is read without a room check because the materials are children, not part of this
    // data; the face indexes are inline and are checked.
    if (!DataOf(data, &packed) || !packed.Value(&count) || !packed.Count(&entries, 4)) {
        return false;
    }
    std::vector<DWORD> faceIndexes(entries);
    if (!packed.Bytes(faceIndexes.data(), std::size_t(entries) * 4) || !packed.AtEnd() ||
        !AllBelow(faceIndexes, count)) {
        return false;
    }
    // References are resolved here, so a list can name materials defined elsewhere in the file.
    const bool childrenRead = ForEachChild(data, true, [&](IDirectXFileData* child) {
        if (!IsType(child, TID_D3DRMMaterial)) return true;
        // Stops at a surplus material; the check after the walk catches missing ones.
        if (mesh->materials.size() >= count) return false;
        mesh->materials.emplace_back();
        return ReadMaterial(child, &mesh->materials.back());
    });
    if (!childrenRead || mesh->materials.size() != count) return false;
    // Faces past the list's end keep its last material.
    const std::size_t faces = mesh->faceStarts.size() - 1;
    // With indexes 0, 1 and five faces the result is 0, 1, 1, 1, 1. An empty list gives 0 for each
    // face. faceMaterials must have its full size by now.
    for (std::size_t face = 0; face < faces; ++face) {
        mesh->faceMaterials[face] =
            faceIndexes.empty() ? 0 : faceIndexes[std::min(face, faceIndexes.size() - 1)];
    }
    return true;
}

bool ReadSkinWeights(IDirectXFileData* data, XofMesh* mesh) {
    Packed packed(nullptr, 0);
    XofBone bone;
    DWORD count = 0;
    // The 8 bytes are an index and a weight, though they lie in two separate arrays: all indices,
    // then all weights, then the matrix.
    if (!DataOf(data, &packed) || !packed.String(&bone.name) || !packed.Count(&count, 8)) {
        return false;
    }
    bone.vertices.resize(count);
    bone.weights.resize(count);
    if (!packed.Bytes(bone.vertices.data(), std::size_t(count) * 4) ||
        !packed.Bytes(bone.weights.data(), std::size_t(count) * 4) ||
        !packed.Bytes(bone.offset.m, sizeof bone.offset.m) || !packed.AtEnd() ||
        !AllBelow(bone.vertices, mesh->positions.size())) {
        return false;
    }
    // Bones keep the order of their children in the file. The loader builds names, matrices and
    // influences from this one list, so their numbers agree.
    mesh->bones.push_back(std::move(bone));
    return true;
}

bool ReadDuplicates(IDirectXFileData* data, XofMesh* mesh) {
    Packed packed(nullptr, 0);
    DWORD count = 0, originals = 0;
    // One entry for each vertex, naming the point it stands for, with no more points than
    // vertices. Six vertices on four points could read 0, 1, 2, 3, 0, 2, which makes vertex 4 the
    // same point as vertex 0.
    if (!DataOf(data, &packed) || !packed.Count(&count, 4) || !packed.Value(&originals) ||
        count != mesh->positions.size() || originals > count) {
        return false;
    }
    std::vector<DWORD> pointOf(count);
    if (!packed.Bytes(pointOf.data(), std::size_t(count) * 4) || !packed.AtEnd() ||
        !AllBelow(pointOf, originals)) {
        return false;
    }
    mesh->pointOf = std::move(pointOf);
    return true;
}

} // namespace

// Reads the mesh's own data first, then its children, whose readers check against the positions
// and faces. On failure the mesh may be partly filled and should be discarded.
HRESULT ReadXofMesh(IDirectXFileData* data, XofMesh* mesh) {
    try {
        Packed packed(nullptr, 0);
        DWORD faces = 0;
        if (!IsType(data, TID_D3DRMMesh) || !DataOf(data, &packed) ||
            !ReadVectors(&packed, &mesh->positions) || !packed.Count(&faces, 4) ||
            !ReadFaces(&packed, faces, 3, &mesh->faceStarts, &mesh->corners) || !packed.AtEnd() ||
            mesh->positions.empty() || faces == 0 ||
            !AllBelow(mesh->corners, mesh->positions.size())) {
            return D3DXERR_INVALIDDATA;
        }
        // Defaults for children that may be absent: material 0 for each face, and each vertex its
        // own point.
        mesh->faceMaterials.assign(faces, 0);
        mesh->pointOf.resize(mesh->positions.size());
        for (std::size_t v = 0; v < mesh->pointOf.size(); ++v)
            mesh->pointOf[v] = DWORD(v);

        bool seenNormals = false, seenTexCoords = false, seenColours = false;
        bool seenMaterials = false, seenDuplicates = false, seenHeader = false;
        WORD headerBones = 0;
        // The first child of each kind counts; SkinWeights are one a bone.
        const auto once = [](bool* seen) { return !std::exchange(*seen, true); };
        const bool read = ForEachChild(data, false, [&](IDirectXFileData* child) {
            if (IsType(child, TID_D3DRMMeshNormals)) {
                // The first such child is read; for a further one once() gives false, and the walk
                // goes on without looking at its data. The kinds below work the same way.
                return !once(&seenNormals) || ReadNormals(child, mesh);
            }
            if (IsType(child, TID_D3DRMMeshTextureCoords)) {
                return !once(&seenTexCoords) || ReadTexCoords(child, mesh);
            }
            if (IsType(child, TID_D3DRMMeshVertexColors)) {
                return !once(&seenColours) || ReadColours(child, mesh);
            }
            if (IsType(child, TID_D3DRMMeshMaterialList)) {
                return !once(&seenMaterials) || ReadMaterialList(child, mesh);
            }
            if (IsType(child, DXFILEOBJ_VertexDuplicationIndices)) {
                return !once(&seenDuplicates) || ReadDuplicates(child, mesh);
            }
            if (IsType(child, DXFILEOBJ_SkinWeights)) return ReadSkinWeights(child, mesh);
            if (IsType(child, DXFILEOBJ_XSkinMeshHeader) && once(&seenHeader)) {
                Packed header(nullptr, 0);
                WORD perVertex = 0, perFace = 0;
                // Three words are read in this order, and the last, the number of bones, is the
                // one used.
                return DataOf(child, &header) && header.Value(&perVertex) &&
                       header.Value(&perFace) && header.Value(&headerBones) && header.AtEnd();
            }
            return true;
        });
        // Compared after the walk, since the header may stand before or after the SkinWeights.
        // Without a header the number of bones is not checked.
        if (!read || (seenHeader && headerBones != mesh->bones.size())) return D3DXERR_INVALIDDATA;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

} // namespace d3dx8_internal
