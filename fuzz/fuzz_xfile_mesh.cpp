// The mesh loader of X files (D3DXLoadSkinMeshFromXof) and what the engine does with the
// meshes it gives: clone to the plain format, attribute sort and table, normals, and the
// indexed blended conversion with its bone combinations. The first byte chooses the input:
// even, the rest is a file (after a header the byte picks) whose Mesh objects, at any depth,
// are loaded; odd, the rest drives a generator that writes a Mesh with the children the
// loader reads - counts, indices and sizes mostly right, sometimes not - in one of the four
// file forms, so that the fuzzer reaches the loader's checks at once. Whatever loads must
// hold together: every index, attribute id, table range, bone id, palette entry and weight
// is checked, and a fault aborts.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d3d8/d3d8.h"
#include "d3dx8/d3dx8.h"
#include "dxfile/dxfile.h"
#include "platform/dxfile/skin_templates.h"
#include "support/xfile_writer.h"
#include "win32/win32_testing.h"

namespace {

// Turns each input into one X file in memory, either a picked header plus raw bytes or a generated
// mesh put through the writer, and both ways meet in LoadFile. From there control runs down
// through LoadMeshes to LoadMesh, which checks the loader's outputs and passes the original mesh
// to PlainPath and, when there are bones, the skin mesh to SkinnedPath. The device and the
// template-bearing file object are made once and shared by all inputs, while Held releases the
// objects made per input. A refused load, conversion or clone to a vertex format is an accepted
// outcome; a result that contradicts itself aborts. This constant marks both an edge without a
// neighbour and an unused palette slot.
constexpr DWORD kNone = 0xFFFFFFFFu;
// The layout CheckNormals is given for plain meshes: position 12 bytes, normal 12, diffuse 4, one
// texture pair 8. That puts the normal at offset 12 and makes the stride 36; changing the format
// means changing those numbers in PlainPath.
constexpr DWORD kPlainFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Position takes 12 bytes, then two float weights and four index bytes take another 12, so the
// normal sits at offset 24. With normal, diffuse and one texture pair the stride is 24 + 12 + 4 +
// 8 = 48, the numbers SkinnedPath passes to CheckNormals.
constexpr DWORD kBlendedFvf =
    D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The default argument is evaluated at the call, so the message gives the caller's line and not
// this one.
void Check(bool holds, int line = __builtin_LINE()) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_xfile_mesh: check at line %d failed\n", line);
    std::abort();
}

// Owns one COM reference and releases it at the end of the scope. Copying is deleted because two
// holders would release the same reference twice.
template <class T> struct Held {
    T* object = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { Reset(); }
    void Reset() {
        if (object != nullptr) object->Release();
        object = nullptr;
    }
    // Releases what is held before giving out the address, so a holder can be filled again without
    // losing a reference, and a call that fails without writing leaves it null.
    T** Out() {
        Reset();
        return &object;
    }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }
};

// The fuzzer's bytes, then zeros.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Running out of bytes yields 0 and never fails, so the generator always completes a mesh,
    // however short the input.
    unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }
    // Mostly `count`; one time in eight one more or one less.
    unsigned Count(unsigned count) {
        // Only a byte whose low three bits are all set changes the count, and bit 3 then gives the
        // direction: for a count of 3, byte 7 gives 2, byte 15 gives 4 and byte 8 leaves 3. A
        // count of 0 stays 0 instead of wrapping when lowered.
        const unsigned b = Next();
        if (b % 8 != 7) return count;
        return b & 8 ? count + 1 : count == 0 ? 0 : count - 1;
    }
    // Mostly below `limit`, now and then at or far beyond it.
    unsigned Index(unsigned limit) {
        // Bytes 250 to 254 give limit to limit + 4, just out of range, and 255 gives the largest
        // DWORD. The rest wrap into range: with a limit of 10, byte 23 gives 3. A limit of 0 is
        // handled apart to avoid a division by zero.
        const unsigned b = Next();
        if (b >= 250) return b == 255 ? 0xFFFFFFFFu : limit + (b - 250);
        return limit == 0 ? 0 : b % limit;
    }
    std::string Float() {
        static const char* const kSpecial[] = {"0.0",    "1.0",     "-1.0",    "0.5",
                                               "1.0e30", "-1.0e30", "1.0e-30", "3.0e38"};
        // The top eight byte values pick a special number, among them ones large enough to
        // overflow a float when squared. The others step by an eighth: 0 gives -15.5, 124 gives 0
        // and 247 gives 15.375.
        const unsigned b = Next();
        if (b >= 248) return kSpecial[b - 248];
        return std::to_string((int(b) - 124) / 8.0);
    }
    bool Flag() { return Next() & 1; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string Floats(Bytes& in, unsigned count) {
    std::string out;
    for (unsigned i = 0; i < count; ++i)
        out += in.Float() + (i + 1 < count ? ", " : "");
    return out;
}

// `count` entries made by `entry`, separated by commas and ended by a semicolon (one entry
// of an X-file array).
template <class Entry> std::string List(unsigned count, Entry entry) {
    // Entries that are structures bring their own closing semicolon, so a list of them ends in
    // two, as the text form of X files wants.
    std::string out;
    for (unsigned i = 0; i < count; ++i)
        out += entry(i) + (i + 1 < count ? "," : "");
    return out + ";";
}

// A Mesh data object (and a material before it for references) from the bytes.
std::string GenerateMesh(Bytes& in) {
    // Once the bytes run out this becomes the smallest mesh: one vertex, one face of three corners
    // that all name vertex 0, and no children.
    const unsigned vertices = 1 + in.Next() % 24;
    const unsigned faces = 1 + in.Next() % 16;
    // A bit set of the children to write: 1 normals, 2 texture coordinates, 4 vertex colours, 8
    // materials, 16 skin weights, 32 a skin header (only together with 16), 64 duplication
    // indices.
    const unsigned children = in.Next();
    // Drawn before anything is written because the normals' face list below needs the same corner
    // counts. A face has 3 to 5 corners, or 2 to 6 after Count's change, so the loader also gets
    // polygons it has to split.
    std::vector<unsigned> corners(faces);
    for (unsigned& c : corners)
        c = in.Count(3 + in.Next() % 3);

    std::string body = "Material Shared { 1.0; 1.0; 1.0; 1.0;; 2.0; 0.0; 0.0; 0.0;; 0.0; 0.0; "
                       "0.0;; TextureFilename { \"shared.bmp\"; } }\nMesh Fuzzed {\n";
    // The stated count goes through Count while the list keeps its true length, so now and then
    // the two differ by one and the parser meets too few or too many entries.
    body += std::to_string(in.Count(vertices)) + ";\n";
    body += List(vertices, [&](unsigned) {
        return in.Float() + "; " + in.Float() + "; " + in.Float() + ";";
    });
    body += "\n" + std::to_string(in.Count(faces)) + ";\n";
    body += List(faces, [&](unsigned f) {
        std::string face = std::to_string(corners[f]) + "; ";
        for (unsigned k = 0; k < corners[f]; ++k)
            face += std::to_string(in.Index(vertices)) + (k + 1 < corners[f] ? ", " : ";");
        return face;
    });
    body += "\n";

    if (children & 1) {
        const unsigned normals = 1 + in.Next() % 8;
        body += "MeshNormals {\n" + std::to_string(in.Count(normals)) + ";\n";
        body += List(normals, [&](unsigned) {
            return in.Float() + "; " + in.Float() + "; " + in.Float() + ";";
        });
        body += "\n" + std::to_string(in.Count(faces)) + ";\n";
        body += List(faces, [&](unsigned f) {
            // Varied around the corner count of the same face in the mesh, so a normal face can
            // disagree with the face it belongs to.
            const unsigned count = in.Count(corners[f]);
            std::string face = std::to_string(count) + "; ";
            for (unsigned k = 0; k < count; ++k)
                face += std::to_string(in.Index(normals)) + (k + 1 < count ? ", " : ";");
            return count == 0 ? face + ";" : face;
        });
        body += "\n}\n";
    }
    if (children & 2) {
        // Here the changed count is used for both the number and the list: the object itself is
        // well formed, but it may not match the mesh's vertex count.
        const unsigned count = in.Count(vertices);
        body += "MeshTextureCoords {\n" + std::to_string(count) + ";\n";
        body += List(count, [&](unsigned) { return in.Float() + "; " + in.Float() + ";"; });
        body += "\n}\n";
    }
    if (children & 4) {
        const unsigned count = 1 + in.Next() % vertices;
        body += "MeshVertexColors {\n" + std::to_string(in.Count(count)) + ";\n";
        // Each entry is a vertex index and a four-part colour. The indices are drawn
        // independently, so a vertex may be coloured twice or not at all.
        body += List(count, [&](unsigned) {
            return std::to_string(in.Index(vertices)) + "; " + Floats(in, 1) + "; " +
                   Floats(in, 1) + "; " + Floats(in, 1) + "; " + Floats(in, 1) + ";;";
        });
        body += "\n}\n";
    }
    if (children & 8) {
        const unsigned materials = 1 + in.Next() % 4;
        // May be fewer than the faces, so some faces can be left without a material entry of their
        // own.
        const unsigned entries = 1 + in.Next() % faces;
        body += "MeshMaterialList {\n" + std::to_string(in.Count(materials)) + ";\n" +
                std::to_string(in.Count(entries)) + ";\n";
        body += List(entries, [&](unsigned) { return std::to_string(in.Index(materials)); });
        body += ";\n";
        // Drawn apart from the stated material count, so the list can promise one more or one
        // fewer material than follow it.
        const unsigned given = in.Count(materials);
        for (unsigned m = 0; m < given; ++m) {
            // A reference names the Material written ahead of the mesh; otherwise the material is
            // written inline, with or without a texture name.
            if (in.Flag()) {
                body += "{Shared}\n";
                continue;
            }
            body += "Material { " + Floats(in, 1) + "; " + Floats(in, 1) + "; " + Floats(in, 1) +
                    "; " + Floats(in, 1) + ";; " + Floats(in, 1) + "; " + Floats(in, 1) + "; " +
                    Floats(in, 1) + "; " + Floats(in, 1) + ";; 0.0; 0.0; 0.0;;";
            if (in.Flag())
                body += " TextureFilename { \"..\\tex\\t" + std::to_string(m) + ".bmp\"; }";
            body += " }\n";
        }
        body += "}\n";
    }
    if (children & 16) {
        const unsigned bones = 1 + in.Next() % 6;
        if (children & 32) {
            body += "XSkinMeshHeader { " + std::to_string(in.Next() % 5) + "; " +
                    std::to_string(in.Next() % 13) + "; " + std::to_string(in.Count(bones)) +
                    "; }\n";
        }
        for (unsigned b = 0; b < bones; ++b) {
            // From none up to one per vertex. Vertices are picked independently for each bone, so
            // they can repeat within a bone and be shared between bones, and the weights need not
            // add up to 1.
            const unsigned weights = in.Next() % (vertices + 1);
            body += "SkinWeights {\n\"B" + std::to_string(b) + "\";\n" +
                    std::to_string(in.Count(weights)) + ";\n";
            // With no weights both arrays are left out entirely, since List would still write a
            // lone semicolon.
            if (weights > 0) {
                body += List(weights, [&](unsigned) { return std::to_string(in.Index(vertices)); });
                body += "\n" + List(weights, [&](unsigned) { return Floats(in, 1); }) + "\n";
            }
            // The bone's 4 by 4 offset matrix, whose values are arbitrary and need not form an
            // invertible transform.
            body += Floats(in, 16) + ";;\n}\n";
        }
    }
    if (children & 64) {
        const unsigned count = in.Count(vertices);
        // Can drop to 0 when Count lowers 1; Index then gives 0 for most bytes, which is itself
        // out of range.
        const unsigned originals = in.Count(1 + in.Next() % vertices);
        body += "VertexDuplicationIndices {\n" + std::to_string(count) + ";\n" +
                std::to_string(originals) + ";\n";
        body += List(count, [&](unsigned) { return std::to_string(in.Index(originals)); });
        body += "\n}\n";
    }
    return body + "}\n";
}

// Created on the first call and kept for the whole process, so that inputs do not each pay for a
// device. The tiny back buffer is enough because nothing here draws.
IDirect3DDevice8* Device() {
    static IDirect3DDevice8* const device = [] {
        IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
        Check(d3d != nullptr);
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 16;
        params.BackBufferHeight = 16;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_COPY;
        params.Windowed = TRUE;
        IDirect3DDevice8* made = nullptr;
        Check(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &params, &made) == D3D_OK);
        return made;
    }();
    return device;
}

// The templates have to be registered before a file is enumerated, since its objects are parsed
// against them. They stay registered for all later inputs; the - 1 keeps the text's terminating
// zero out of the block.
IDirectXFile* LoaderFile() {
    static IDirectXFile* const file = [] {
        IDirectXFile* made = nullptr;
        Check(CoCreateInstance(CLSID_CDirectXFile, nullptr, CLSCTX_ALL, IID_IDirectXFile,
                               reinterpret_cast<LPVOID*>(&made)) == S_OK);
        Check(made->RegisterTemplates(const_cast<unsigned char*>(D3DRM_XTEMPLATES),
                                      D3DRM_XTEMPLATE_BYTES) == DXFILE_OK);
        Check(made->RegisterTemplates(const_cast<char*>(xfile_test::kSkinTemplates),
                                      sizeof xfile_test::kSkinTemplates - 1) == DXFILE_OK);
        return made;
    }();
    return file;
}

// Reads either index width into DWORDs and checks that each index names a vertex. Callers rely on
// that check: CheckTable uses the result, while LoadMesh calls it for the check alone.
std::vector<DWORD> IndicesOf(ID3DXBaseMesh* mesh) {
    std::vector<DWORD> indices(std::size_t(mesh->GetNumFaces()) * 3);
    BYTE* data = nullptr;
    Check(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data) == D3D_OK);
    const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (wide) {
            std::memcpy(&indices[i], data + i * 4, 4);
        } else {
            std::uint16_t value;
            std::memcpy(&value, data + i * 2, 2);
            indices[i] = value;
        }
    }
    mesh->UnlockIndexBuffer();
    for (const DWORD index : indices)
        Check(index < mesh->GetNumVertices());
    return indices;
}

// Asks for the size first, then for the ranges; the second call has to report the same size. A
// mesh without a table gives an empty vector.
std::vector<D3DXATTRIBUTERANGE> TableOf(ID3DXBaseMesh* mesh) {
    DWORD size = 0;
    Check(mesh->GetAttributeTable(nullptr, &size) == D3D_OK);
    std::vector<D3DXATTRIBUTERANGE> table(size);
    Check(mesh->GetAttributeTable(table.data(), &size) == D3D_OK && size == table.size());
    return table;
}

// A table's ranges follow each other over all faces, each face's corners inside its range.
void CheckTable(ID3DXBaseMesh* mesh, const std::vector<D3DXATTRIBUTERANGE>& table) {
    const std::vector<DWORD> indices = IndicesOf(mesh);
    DWORD face = 0;
    for (const D3DXATTRIBUTERANGE& range : table) {
        // Each range must start where the last one ended, so there are no gaps or overlaps: after
        // faces 0 to 3 the next range starts at 4. Empty ranges are refused.
        Check(range.FaceStart == face && range.FaceCount > 0);
        // Added in 64 bits so that a huge start cannot wrap round and pass. It comes before the
        // corner loop, whose own sum in 32 bits depends on it.
        Check(std::uint64_t(range.VertexStart) + range.VertexCount <= mesh->GetNumVertices());
        for (DWORD f = range.FaceStart; f < range.FaceStart + range.FaceCount; ++f) {
            for (int k = 0; k < 3; ++k) {
                const DWORD v = indices[std::size_t(f) * 3 + k];
                Check(v >= range.VertexStart && v < range.VertexStart + range.VertexCount);
            }
        }
        face += range.FaceCount;
    }
    // Without this a table that stops early would pass; an empty table is accepted only for a mesh
    // of no faces.
    Check(face == mesh->GetNumFaces());
}

// Each face has three entries, one per edge, so entry i belongs to face i / 3: entry 7 is an edge
// of face 2 and must not name face 2 as its own neighbour.
void CheckNeighbours(const DWORD* adjacency, DWORD faces) {
    for (std::size_t i = 0; i < std::size_t(faces) * 3; ++i)
        Check(adjacency[i] == kNone || (adjacency[i] < faces && adjacency[i] != i / 3));
}

// Normals of a mesh in kPlainFvf or kBlendedFvf: unit length, or 0 for a vertex of no face.
void CheckNormals(ID3DXBaseMesh* mesh, DWORD offset, DWORD stride) {
    BYTE* data = nullptr;
    Check(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data) == D3D_OK);
    for (DWORD v = 0; v < mesh->GetNumVertices(); ++v) {
        float n[3];
        std::memcpy(n, data + std::size_t(v) * stride + offset, sizeof n);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A NaN fails both comparisons, so it aborts too.
        Check(length == 0 || std::fabs(length - 1) < 1e-3f);
    }
    mesh->UnlockVertexBuffer();
}

// The engine's plain path: clone, sort, table, normals.
void PlainPath(ID3DXMesh* original, DWORD materialCount, const DWORD* adjacency) {
    Held<ID3DXMesh> clone, sorted;
    // The clone may be refused, and then there is nothing to check. After this point a failing
    // call aborts.
    if (original->CloneMeshFVF(0, kPlainFvf, Device(), clone.Out()) != D3D_OK) return;
    // The caller's adjacency and the remap sizes are in terms of the original's faces, so the
    // clone must keep their number.
    Check(clone->GetNumFaces() == original->GetNumFaces());
    const DWORD faces = original->GetNumFaces();
    std::vector<DWORD> adjacencyOut(std::size_t(faces) * 3), faceRemap(faces);
    Check(clone->Optimize(D3DXMESHOPT_ATTRSORT, adjacency, adjacencyOut.data(), faceRemap.data(),
                          nullptr, sorted.Out()) == D3D_OK);
    CheckNeighbours(adjacencyOut.data(), faces);
    // Sorting a copy shows whether the remap is a permutation: 2, 0, 1 sorts to 0, 1, 2, while a
    // face lost or used twice leaves some position unequal to its number.
    std::vector<DWORD> seen(faceRemap);
    std::sort(seen.begin(), seen.end());
    for (DWORD f = 0; f < faces; ++f)
        Check(seen[f] == f);
    const std::vector<D3DXATTRIBUTERANGE> table = TableOf(sorted.object);
    CheckTable(sorted.object, table);
    for (std::size_t i = 0; i < table.size(); ++i) {
        Check(materialCount == 0 ? table[i].AttribId == 0 : table[i].AttribId < materialCount);
        // Strictly rising ids mean that each attribute has just one range, so the mesh can be
        // drawn with one call per material.
        Check(i == 0 || table[i].AttribId > table[i - 1].AttribId);
    }
    // Uses the adjacency Optimize returned, because sorting renumbered the faces. The second run
    // covers the path without adjacency.
    Check(D3DXComputeNormals(sorted.object, adjacencyOut.data()) == D3D_OK);
    CheckNormals(sorted.object, 12, 36);
    Check(D3DXComputeNormals(sorted.object, nullptr) == D3D_OK);
    CheckNormals(sorted.object, 12, 36);
}

// The engine's skinned path: the indexed blended mesh, its combinations and vertices.
void SkinnedPath(ID3DXSkinMesh* skin, DWORD palette) {
    Held<ID3DXMesh> original, blended, clone;
    Held<ID3DXBuffer> combinations, vertexRemap;
    Check(skin->GetOriginalMesh(original.Out()) == D3D_OK);
    const DWORD faces = original->GetNumFaces();
    const DWORD bones = skin->GetNumBones();
    std::vector<DWORD> adjacency(std::size_t(faces) * 3), faceRemap(faces);
    DWORD count = 0;
    const HRESULT result = skin->ConvertToIndexedBlendedMesh(
        D3DXMESH_SYSTEMMEM, nullptr, palette, adjacency.data(), faceRemap.data(), vertexRemap.Out(),
        &count, combinations.Out(), blended.Out());
    if (result != D3D_OK) {
        // A palette too small for some face is one way to get here; a refusal must hand back
        // neither mesh nor combinations, and a count of 0.
        Check(!blended && !combinations && count == 0);
        return;
    }
    Check(blended->GetNumFaces() == faces && count > 0);
    // At least this size and not exactly it, since BoneId is a pointer and the ids it points to
    // lie outside the records.
    Check(combinations->GetBufferSize() >= count * sizeof(D3DXBONECOMBINATION));
    Check(vertexRemap->GetBufferSize() == blended->GetNumVertices() * sizeof(DWORD));
    CheckNeighbours(adjacency.data(), faces);
    const auto* remap = static_cast<const DWORD*>(vertexRemap->GetBufferPointer());
    // The remap gives, for each new vertex, the original vertex it was made from; conversion may
    // split vertices, so the counts can differ.
    for (DWORD v = 0; v < blended->GetNumVertices(); ++v)
        Check(remap[v] < original->GetNumVertices());
    const std::vector<D3DXATTRIBUTERANGE> table = TableOf(blended.object);
    Check(table.size() == count);
    CheckTable(blended.object, table);

    const auto* records = static_cast<const D3DXBONECOMBINATION*>(combinations->GetBufferPointer());
    const DWORD fvf = blended->GetFVF();
    // Worked out from the mesh's own format, because which parts follow the first 24 bytes varies.
    // Each texture set counts as two floats: one set with normal and diffuse gives 24 + 12 + 4 + 8
    // = 48.
    const DWORD stride = 24 + ((fvf & D3DFVF_NORMAL) ? 12 : 0) + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0) +
                         4 * (((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) * 2);
    BYTE* data = nullptr;
    Check(blended->LockVertexBuffer(D3DLOCK_READONLY, &data) == D3D_OK);
    for (DWORD c = 0; c < count; ++c) {
        const D3DXBONECOMBINATION& combination = records[c];
        // Combination c and range c must describe the same faces and vertices, so either can be
        // used to draw it.
        Check(combination.FaceStart == table[c].FaceStart &&
              combination.FaceCount == table[c].FaceCount &&
              combination.VertexStart == table[c].VertexStart &&
              combination.VertexCount == table[c].VertexCount);
        for (DWORD j = 0; j < palette; ++j)
            Check(combination.BoneId[j] == kNone || combination.BoneId[j] < bones);
        for (DWORD v = combination.VertexStart;
             v < combination.VertexStart + combination.VertexCount; ++v) {
            float weights[2];
            BYTE entries[4];
            std::memcpy(weights, data + std::size_t(v) * stride + 12, sizeof weights);
            std::memcpy(entries, data + std::size_t(v) * stride + 20, sizeof entries);
            // Only two weights are stored and the third is what remains: 0.5 and 0.3 leave 0.2.
            // The subtraction can miss by a rounding error, hence the small tolerance below.
            const float all[3] = {weights[0], weights[1], 1 - weights[0] - weights[1]};
            for (int k = 0; k < 3; ++k) {
                Check(std::isfinite(all[k]) && all[k] >= -1e-5f && all[k] <= 1 + 1e-5f);
                // A slot with no real weight has no influence, so its palette entry is left
                // unchecked. The fourth index byte has no weight and is not looked at.
                if (all[k] > 1e-5f) {
                    Check(entries[k] < palette && combination.BoneId[entries[k]] != kNone);
                }
            }
        }
    }
    blended->UnlockVertexBuffer();
    // Comes after the unlock, as cloning reads the same vertex buffer. The clone must keep one
    // range per combination.
    if (blended->CloneMeshFVF(blended->GetOptions(), kBlendedFvf, Device(), clone.Out()) ==
        D3D_OK) {
        Check(TableOf(clone.object).size() == count);
        // Computed only when the source had no normals and the clone has merely made room for
        // them; normals from the file may have any length and would fail the unit check.
        if ((fvf & D3DFVF_NORMAL) == 0) {
            Check(D3DXComputeNormals(clone.object, nullptr) == D3D_OK);
            CheckNormals(clone.object, 24, 48);
        }
    }
}

void LoadMesh(IDirectXFileData* data, unsigned paletteByte) {
    Held<ID3DXSkinMesh> skin;
    Held<ID3DXBuffer> adjacency, materials, boneNames, boneTransforms;
    DWORD materialCount = 0;
    const HRESULT result =
        D3DXLoadSkinMeshFromXof(data, D3DXMESH_MANAGED, Device(), adjacency.Out(), materials.Out(),
                                &materialCount, boneNames.Out(), boneTransforms.Out(), skin.Out());
    if (result != D3D_OK) {
        // A failed load must leave all outputs empty, so that a caller has nothing to release.
        Check(!skin && !adjacency && !materials && !boneNames && !boneTransforms &&
              materialCount == 0);
        return;
    }
    Held<ID3DXMesh> original;
    Check(skin->GetOriginalMesh(original.Out()) == D3D_OK);
    const DWORD faces = original->GetNumFaces();
    const DWORD vertices = original->GetNumVertices();
    Check(faces > 0 && vertices > 0);
    IndicesOf(original.object);
    Check(adjacency->GetBufferSize() == faces * 3 * sizeof(DWORD));
    const auto* neighbours = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    CheckNeighbours(neighbours, faces);
    DWORD* attributes = nullptr;
    Check(original->LockAttributeBuffer(D3DLOCK_READONLY, &attributes) == D3D_OK);
    for (DWORD f = 0; f < faces; ++f)
        Check(materialCount == 0 ? attributes[f] == 0 : attributes[f] < materialCount);
    original->UnlockAttributeBuffer();
    // The buffer exists exactly when there are materials; a null one with a count above 0, or the
    // reverse, aborts.
    Check((materialCount == 0) == !materials);
    if (materials) {
        Check(materials->GetBufferSize() >= materialCount * sizeof(D3DXMATERIAL));
        const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
        for (DWORD m = 0; m < materialCount; ++m)
            if (records[m].pTextureFilename != nullptr) Check(records[m].pTextureFilename[0] != 0);
    }

    const DWORD bones = skin->GetNumBones();
    Check((bones == 0) == !boneNames && (bones == 0) == !boneTransforms);
    if (bones > 0) {
        Check(boneTransforms->GetBufferSize() == bones * sizeof(D3DXMATRIX));
        // The buffer starts with one string pointer per bone, in the order the skin mesh numbers
        // them.
        const auto* names = static_cast<char* const*>(boneNames->GetBufferPointer());
        for (DWORD b = 0; b < bones; ++b) {
            Check(std::strcmp(names[b], skin->GetBoneName(b)) == 0);
            const DWORD count = skin->GetNumBoneInfluences(b);
            // Sized from the count the skin reports, because GetBoneInfluence takes no size and
            // fills both arrays.
            std::vector<DWORD> influenced(count);
            std::vector<float> weights(count);
            Check(skin->GetBoneInfluence(b, influenced.data(), weights.data()) == D3D_OK);
            for (const DWORD v : influenced)
                Check(v < vertices);
        }
        DWORD most = 0;
        // No vertex or face can be moved by more bones than exist.
        Check(skin->GetMaxVertexInfluences(&most) == D3D_OK && most <= bones);
        Check(skin->GetMaxFaceInfluences(&most) == D3D_OK && most <= bones);
    }
    // The first index past the end must give null; for a mesh without bones that is index 0.
    Check(skin->GetBoneName(bones) == nullptr);

    PlainPath(original.object, materialCount, neighbours);
    // An odd byte gives 1 to 23 slots, for example 47 gives 1 + 47 % 23 = 2. Small palettes split
    // the mesh into more combinations or make the conversion refuse.
    if (bones > 0) {
        // The engine's palette (23 at most), or one from the bytes.
        SkinnedPath(skin.object, paletteByte & 1 ? 1 + paletteByte % 23 : std::min(bones, 23u));
    }
}

// Every Mesh under `data` (it included), as deep as frames nest.
void LoadMeshes(IDirectXFileData* data, unsigned paletteByte, int depth) {
    const GUID* type = nullptr;
    Check(data->GetType(&type) == DXFILE_OK && type != nullptr);
    // Tested before the depth limit, so a mesh at depth 16 still loads. Its children are left to
    // the loader and not walked here.
    if (*type == TID_D3DRMMesh) {
        LoadMesh(data, paletteByte);
        return;
    }
    // Bounds the recursion for files that nest deeply.
    if (depth >= 16) return;
    for (;;) {
        Held<IDirectXFileObject> child;
        if (data->GetNextObject(child.Out()) != DXFILE_OK) break;
        // A child that is not a data object, such as a reference, leaves this null and is passed
        // over, so a referenced mesh is not loaded through the reference.
        Held<IDirectXFileData> childData;
        if (child->QueryInterface(IID_IDirectXFileData,
                                  reinterpret_cast<LPVOID*>(childData.Out())) == S_OK) {
            LoadMeshes(childData.object, paletteByte, depth + 1);
        }
    }
}

// The file is handed over as an added resource, so nothing touches the disk. The string has to
// stay alive until the resources are cleared.
void LoadFile(const std::string& file, unsigned paletteByte) {
    win32_testing::AddResource("FUZZ", "XFILE", file.data(), file.size());
    DXFILELOADRESOURCE resource{nullptr, "FUZZ", "XFILE"};
    Held<IDirectXFileEnumObject> enumerator;
    if (LoaderFile()->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, enumerator.Out()) ==
        DXFILE_OK) {
        for (;;) {
            Held<IDirectXFileData> object;
            if (enumerator->GetNextDataObject(object.Out()) != DXFILE_OK) break;
            LoadMeshes(object.object, paletteByte, 0);
        }
    }
    // Released by hand before the resources go, since the holder's destructor would run only after
    // the clearing.
    enumerator.Reset();
    win32_testing::ClearAddedResources();
}

// Sixteen bytes each: magic, version, form and float width. The bytes that follow are the
// fuzzer's, so the zip forms reach the decompressor with arbitrary data.
const char* const kHeaders[] = {"xof 0302txt 0032", "xof 0303bin 0032", "xof 0303bin 0064",
                                "xof 0302tzip0032", "xof 0302bzip0064"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the mode, so an empty input has nothing to run.
    if (size == 0) return 0;
    const unsigned mode = data[0];
    if (mode % 2 == 0) {
        // Byte 20 gives 10 % 5 = 0, the text header, and 20 >> 4 = 1 as the palette byte, which
        // LoadMesh turns into 2 slots.
        std::string file = kHeaders[(mode / 2) % (sizeof kHeaders / sizeof kHeaders[0])];
        file.append(reinterpret_cast<const char*>(data + 1), size - 1);
        LoadFile(file, mode >> 4);
        return 0;
    }
    Bytes in(data + 1, size - 1);
    const std::string body = GenerateMesh(in);
    static const test_support::XForm kForms[] = {
        test_support::XForm::Text, test_support::XForm::Binary, test_support::XForm::TextZip,
        test_support::XForm::BinaryZip};
    const auto form = kForms[(mode / 2) % 4];
    // FUZZ_XFILE_MESH_PRINT=1 shows the generated mesh when a finding is replayed.
    if (std::getenv("FUZZ_XFILE_MESH_PRINT") != nullptr) std::fputs(body.c_str(), stderr);
    std::string file;
    try {
        file = test_support::WriteXFile(body, form);
    } catch (...) {
        std::abort(); // the generator writes only what the writer takes
    }
    // The palette byte is the one after those the mesh used. If none is left it is 0, which
    // selects the engine's own palette size.
    LoadFile(file, in.Next());
    return 0;
}
