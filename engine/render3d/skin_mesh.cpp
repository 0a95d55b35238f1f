// CSkinMesh: bones, the indexed blended conversion and palette draws.

#include "render3d/skin_mesh.h"

#include <algorithm>
#include <cstring>

#include "frame/log.h"
#include "frame/message_loop.h"
#include "graphics/device.h"
#include "render3d/batch_vertex.h"
#include "render3d/frame.h"
#include "render3d/material.h"

namespace {

// Binds a mesh's vertices to moving frames and draws it in batches small enough for the shader
// constants. SetBones comes first, because LoadMesh sizes the palette from the bone count;
// LoadMesh then converts the skin and keeps the table of bone combinations, and FindBones points
// each bone at a frame's matrix. Render reads through those pointers at every draw, so a moved
// frame shows without a new search, and the frames have to outlive the drawing.
constexpr DWORD kNoBone = 0xFFFFFFFF;
constexpr DWORD kFirstBoneRegister = 26;
constexpr DWORD kShaderConstants = 96;

} // namespace

CSkinMesh::CSkinMesh() {
    shaderDesc_.transformKind = 4;
}

CSkinMesh::~CSkinMesh() {
    if (boneNames_ != nullptr) boneNames_->Release();
    if (combinations_ != nullptr) combinations_->Release();
    boneNames_ = nullptr;
    combinations_ = nullptr;
}

void CSkinMesh::SetBones(ID3DXBuffer* names, const D3DXMATRIX* offsets, std::int32_t count) {
    if (boneNames_ != nullptr) boneNames_->Release();
    boneNames_ = names;
    // The mesh takes a reference of its own, so the caller still releases the one it holds.
    if (boneNames_ != nullptr) boneNames_->AddRef();
    // A negative count becomes 0. Both tables get exactly boneCount_ entries, so one range check
    // against boneCount_ covers either of them.
    boneCount_ = std::max(count, 0);
    boneMatrices_.assign(std::size_t(boneCount_), nullptr);
    boneOffsets_.assign(std::size_t(boneCount_), CMatrix());
    for (std::int32_t i = 0; i < boneCount_; ++i) {
        if (offsets != nullptr) {
            boneOffsets_[std::size_t(i)] = offsets[i];
        } else {
            boneOffsets_[std::size_t(i)].Identity();
        }
    }
}

// The returned text lies inside the name buffer and lasts until SetBones replaces it or the mesh
// is destroyed. The size check covers the pointer table up to this bone: with 4-byte pointers,
// bone 2 needs at least 12 bytes.
const char* CSkinMesh::GetBoneName(std::int32_t bone) const {
    if (bone < 0 || bone >= boneCount_ || boneNames_ == nullptr) return nullptr;
    // The buffer holds one char pointer a bone, the texts after them.
    if (std::size_t(boneNames_->GetBufferSize()) < std::size_t(bone + 1) * sizeof(char*)) {
        return nullptr;
    }
    const char* name = nullptr;
    std::memcpy(&name,
                static_cast<const std::uint8_t*>(boneNames_->GetBufferPointer()) +
                    std::size_t(bone) * sizeof(char*),
                sizeof(char*));
    return name;
}

// Null has two meanings here: the index is outside the bones, or FindBones has not matched this
// bone to a frame.
const CMatrix* CSkinMesh::GetBoneMatrix(std::int32_t bone) const {
    return bone >= 0 && bone < boneCount_ ? boneMatrices_[std::size_t(bone)] : nullptr;
}

const CMatrix* CSkinMesh::GetBoneOffset(std::int32_t bone) const {
    return bone >= 0 && bone < boneCount_ ? &boneOffsets_[std::size_t(bone)] : nullptr;
}

const D3DXBONECOMBINATION* CSkinMesh::GetCombinations() const {
    return combinations_ != nullptr
               ? static_cast<const D3DXBONECOMBINATION*>(combinations_->GetBufferPointer())
               : nullptr;
}

int CSkinMesh::LoadMesh(ID3DXSkinMesh* skin, ID3DXMesh** out, ProgressCallback progress) {
    // Cleared before any check, so every failing path leaves the caller with null. On success the
    // caller owns the mesh's reference.
    if (out != nullptr) *out = nullptr;
    if (skin == nullptr || out == nullptr) return 0;
    SetVertexType(kMeshTypeSkinned);
    // A mesh with no bones set gives a palette of 0 and is refused. With 40 bones and a limit of
    // 20 the palette is 20, and the conversion splits the faces into combinations that fit it.
    paletteSize_ = std::min(GetMaxSkinBones(), boneCount_);
    if (paletteSize_ <= 0) return 0;
    if (combinations_ != nullptr) combinations_->Release();
    combinations_ = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    if (FAILED(skin->ConvertToIndexedBlendedMesh(D3DXMESH_SYSTEMMEM, nullptr, DWORD(paletteSize_),
                                                 nullptr, nullptr, nullptr, &count, &combinations_,
                                                 &mesh)) ||
        mesh == nullptr || combinations_ == nullptr) {
        if (mesh != nullptr) mesh->Release();
        if (combinations_ != nullptr) combinations_->Release();
        combinations_ = nullptr;
        return 0;
    }
    // The records the buffer really holds.
    const DWORD held = combinations_->GetBufferSize() / DWORD(sizeof(D3DXBONECOMBINATION));
    combinationCount_ = std::int32_t(std::min(count, held));
    if (progress != nullptr) progress(0);
    // Read before the clone, whose FVF no longer tells whether the source had normals.
    const bool normals = (mesh->GetFVF() & D3DFVF_NORMAL) != 0;
    if (mesh->GetFVF() != kMeshBlendedFvf) {
        ID3DXMesh* clone = nullptr;
        if (SUCCEEDED(
                mesh->CloneMeshFVF(mesh->GetOptions(), kMeshBlendedFvf, GetDevice(), &clone)) &&
            clone != nullptr) {
            mesh->Release();
            mesh = clone;
        }
    }
    if (!normals) D3DXComputeNormals(mesh, nullptr);
    *out = mesh;
    return 1;
}

void CSkinMesh::FindBones(CObjectList* frames) {
    Log("-> Find Bone...\n");
    for (std::int32_t i = 0; i < boneCount_; ++i) {
        const char* name = GetBoneName(i);
        // Written even when nothing matches, so a repeated search leaves no pointer from an
        // earlier one.
        boneMatrices_[std::size_t(i)] = FindBoneMatrix(name, frames);
        Log("    [%s] [0x%08X]\n", name != nullptr ? name : "",
            LogAddress(boneMatrices_[std::size_t(i)]));
    }
}

// The match is exact, including case, and the first frame wins. The cast relies on the list
// holding only CFrame objects.
const CMatrix* CSkinMesh::FindBoneMatrix(const char* name, CObjectList* frames) {
    if (name == nullptr || frames == nullptr) return nullptr;
    for (CListBase* item = frames->GetTop(); item != nullptr; item = item->GetNext()) {
        auto* frame = static_cast<CFrame*>(item);
        if (std::strcmp(frame->GetName(), name) == 0) return frame->GetMatrix();
    }
    return nullptr;
}

void CSkinMesh::SetWorldMatrix(CMatrix* out, const CMatrix&, const CMatrix& modelMatrix) {
    worldMatrix_ = modelMatrix;
    if (out != nullptr) *out = worldMatrix_;
}

void CSkinMesh::DrawBoundingBox(D3DCOLOR colour) {
    CMesh::DrawBoundingBox(colour);
}

int CSkinMesh::Render() {
    MeshMatrices m;
    if (!PrepareDraw(&m)) return 0;
    const D3DXBONECOMBINATION* combinations = GetCombinations();
    if (combinations == nullptr) return 0;
    IDirect3DDevice8* device = GetDevice();
    // The constants left from c26 hold (96 - 26) / 3 = 23 whole bones, the last in c92 to c94, so
    // a larger palette is cut to 23.
    const std::int32_t palette =
        std::min<std::int32_t>(paletteSize_, (kShaderConstants - kFirstBoneRegister) / 3);
    int drawn = 0;
    for (std::int32_t c = 0; c < combinationCount_; ++c) {
        const D3DXBONECOMBINATION& combination = combinations[c];
        // A combination whose material is missing has nothing to draw it with.
        CMaterial* material = combination.AttribId <= 0x7FFFFFFFu
                                  ? GetMaterialAt(int(combination.AttribId))
                                  : nullptr;
        if (material == nullptr) continue;
        // The index range is checked in 64 bits so that large values cannot wrap. A start of 100
        // with 20 faces needs 360 indices.
        if (std::uint64_t(combination.FaceStart) * 3 + std::uint64_t(combination.FaceCount) * 3 >
            std::uint64_t(indexCount_)) {
            continue;
        }
        for (std::int32_t j = 0; j < palette && combination.BoneId != nullptr; ++j) {
            const DWORD bone = combination.BoneId[j];
            // An empty slot is skipped but j still advances, because the vertices index the
            // palette by slot number.
            if (bone == kNoBone || bone >= DWORD(boneCount_)) continue;
            // The offset comes first and the frame second: a vertex goes into the bone's space,
            // then out through the frame's current matrix.
            CMatrix matrix = boneOffsets_[bone];
            if (const CMatrix* frame = boneMatrices_[bone])
                matrix.Multiply(*frame);
            else
                matrix.Identity();
            CMatrix transposed;
            // After the transpose each register holds one column of the matrix. Three registers
            // are enough, since the fourth column of an affine matrix is constant.
            transposed.SetTranspose(matrix);
            device->SetVertexShaderConstant(kFirstBoneRegister + 3 * DWORD(j),
                                            transposed.GetD3DXMatrix(), 3);
        }
        SetMaterialForDraw(material);
        if (SUCCEEDED(device->DrawIndexedPrimitive(
                D3DPT_TRIANGLELIST, combination.VertexStart, combination.VertexCount,
                combination.FaceStart * 3, combination.FaceCount))) {
            AddPrimitiveCount(combination.FaceCount);
            // One successful draw is enough for a result of 1, even if other combinations were
            // skipped or failed.
            drawn = 1;
        }
    }
    return drawn;
}
