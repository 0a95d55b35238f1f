// CMesh: a device-ready mesh and the materials from the X-file loader's D3DX data.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/log.h"
#include "graphics/device.h"
#include "graphics/texture.h"
#include "render3d/material.h"
#include "render3d/mesh.h"
#include "render3d/model.h"

namespace {

// Passes a bare 0 to the callback. LoadMesh calls this after the clone, after the sort and at the
// end, so a load that succeeds gives three such calls. A null callback is allowed.
void Step(ProgressCallback progress) {
    if (progress != nullptr) progress(0);
}

// The file part of a texture path from a model file: what follows its last '\' or '/'.
// Empty for a path that names no file there ("dir\", "..", ".").
std::string TextureFileName(const char* path) {
    std::string name(path);
    // Either separator counts, whichever comes last: "a\b/c.bmp" is cut after the '/', leaving
    // "c.bmp".
    const std::size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) name.erase(0, cut + 1);
    if (name == "." || name == "..") name.clear();
    return name;
}

// The texture of a material: the file, else the archive entry of its name without the
// extension; null when neither gives a valid texture.
CTexture* LoadTexture(const std::string& file, ProgressCallback progress) {
    Log("    ");
    CTexture* texture = CreateTextureFromFile(file.c_str(), 0, 0, progress);
    if (texture != nullptr && texture->IsValid() != 0) return texture;
    // A texture object can come back and still be invalid, so it is released before the archive is
    // tried; otherwise it would leak.
    if (texture != nullptr) texture->Release();
    std::string entry = file;
    const std::size_t dot = entry.find_last_of('.');
    // Only the last extension goes: "wood.old.bmp" becomes "wood.old".
    if (dot != std::string::npos) entry.erase(dot);
    Log("    ");
    texture = CreateTextureFromArchive(GetModelTextureArchive(), entry.c_str(), 1, progress);
    if (texture != nullptr && texture->IsValid() != 0) return texture;
    if (texture != nullptr) texture->Release();
    return nullptr;
}

} // namespace

void CMesh::LoadMaterials(DWORD count, ID3DXBuffer* materials, ProgressCallback progress) {
    if (materials == nullptr || materials->GetBufferPointer() == nullptr) return;
    // The loop is bounded by what the buffer really holds as well as by count: with count 5 and
    // room for 3 records, only 3 are read.
    const DWORD held = materials->GetBufferSize() / DWORD(sizeof(D3DXMATERIAL));
    const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    for (DWORD i = 0; i < count && i < held; ++i) {
        auto* material = new CMaterial;
        // Inserted before the texture checks, so a record without a usable texture still takes its
        // place in the list. LoadMesh looks materials up by attribute id, so they have to be in
        // the list before it runs.
        materials_.InsertEnd(material);
        D3DMATERIAL8 m = records[i].MatD3D;
        m.Ambient = m.Diffuse;
        material->SetMaterial(&m);
        if (records[i].pTextureFilename == nullptr) continue;
        const std::string file = TextureFileName(records[i].pTextureFilename);
        if (file.empty()) continue;
        if (CTexture* texture = LoadTexture(file, progress)) {
            material->SetTexture(texture, 0);
            // Gives up the reference that LoadTexture returned, which relies on the material
            // holding one of its own by now.
            texture->Release();
        }
    }
}

int CMesh::LoadMesh(ID3DXSkinMesh* skin, ID3DXMesh** out, ProgressCallback progress) {
    if (out != nullptr) *out = nullptr;
    if (skin == nullptr || out == nullptr) return 0;
    SetVertexType(kMeshTypePlain);
    ID3DXMesh* source = nullptr;
    if (FAILED(skin->GetOriginalMesh(&source)) || source == nullptr) {
        Log("ERROR Failed GetOriginalMesh\n");
        return 0;
    }
    // Read before the source is released, because the choice about normals near the end depends on
    // the source's format, not the clone's.
    const DWORD sourceFvf = source->GetFVF();
    ID3DXMesh* clone = nullptr;
    const HRESULT cloned = source->CloneMeshFVF(0, kMeshPlainFvf, GetDevice(), &clone);
    source->Release();
    if (FAILED(cloned) || clone == nullptr) {
        Log("ERROR Failed CloneMeshFVF\n");
        return 0;
    }
    Step(progress);
    ID3DXMesh* sorted = nullptr;
    // Sorting by attribute puts the faces of each material side by side, so that one start and one
    // count can describe them. It also builds the attribute table read below.
    const HRESULT optimised =
        clone->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, &sorted);
    clone->Release();
    if (FAILED(optimised) || sorted == nullptr) {
        Log("ERROR Failed Optimize\n");
        return 0;
    }
    Step(progress);
    DWORD ranges = 0;
    std::vector<D3DXATTRIBUTERANGE> table;
    // The first call only asks for the number of ranges. The comma expression then sizes the table
    // before the second call fills it, and is not reached if the first call failed.
    if (FAILED(sorted->GetAttributeTable(nullptr, &ranges)) ||
        (table.resize(ranges), FAILED(sorted->GetAttributeTable(table.data(), &ranges)))) {
        Log("ERROR Failed GetAttributeTable\n");
        sorted->Release();
        return 0;
    }
    table.resize(std::min<std::size_t>(table.size(), ranges));
    for (const D3DXATTRIBUTERANGE& range : table) {
        // A face whose attribute names no material has nothing to draw it with.
        CMaterial* material =
            GetMaterialAt(range.AttribId <= 0x7FFFFFFFu ? int(range.AttribId) : -1);
        if (material != nullptr) {
            // The table counts in faces but the start is kept in indices, as Render passes it to
            // the draw call: face 10 starts at index 30. The count stays in faces.
            material->SetRange(std::int32_t(range.FaceStart * 3), std::int32_t(range.FaceCount));
        }
    }
    // Drops the materials left without faces, once all ranges are assigned. The next node is read
    // first because Release may destroy the current one.
    for (CListBase* m = materials_.GetTop(); m != nullptr;) {
        CListBase* next = m->GetNext();
        if (static_cast<CMaterial*>(m)->GetFaceCount() == 0) m->Release();
        m = next;
    }
    if ((sourceFvf & D3DFVF_NORMAL) == 0) D3DXComputeNormals(sorted, nullptr);
    Step(progress);
    *out = sorted;
    return 1;
}
