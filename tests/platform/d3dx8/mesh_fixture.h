// A device and an X-file object with a model loader's templates, to load meshes from X
// files the tests write, and to read what the meshes hold.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "dxfile/dxfile.h"
#include "platform/d3d8/device_fixture.h"
#include "platform/dxfile/model_file.h"
#include "platform/dxfile/skin_templates.h"
#include "support/xfile_writer.h"
#include "win32/win32_testing.h"

// Attribute ranges compare and print field by field (found by argument lookup, so global).
inline bool operator==(const D3DXATTRIBUTERANGE& a, const D3DXATTRIBUTERANGE& b) {
    return a.AttribId == b.AttribId && a.FaceStart == b.FaceStart && a.FaceCount == b.FaceCount &&
           a.VertexStart == b.VertexStart && a.VertexCount == b.VertexCount;
}

// GoogleTest calls this for failure messages. Each pair reads start+count, so "faces 2+3" means
// faces 2 to 4.
inline void PrintTo(const D3DXATTRIBUTERANGE& r, std::ostream* os) {
    *os << "{id " << r.AttribId << ", faces " << r.FaceStart << "+" << r.FaceCount << ", vertices "
        << r.VertexStart << "+" << r.VertexCount << "}";
}

namespace mesh_test {

template <class T> using Held = test_support::Held<T>;

// Everything D3DXLoadSkinMeshFromXof hands out.
struct Loaded {
    // Stays E_FAIL when no mesh object is reached, so a check for D3D_OK fails then too.
    HRESULT result = E_FAIL;
    Held<ID3DXSkinMesh> skin;
    Held<ID3DXMesh> mesh; // the original mesh
    Held<ID3DXBuffer> adjacency, materials, boneNames, boneTransforms;
    // Keeps this value unless the loader writes a count, which tells an untouched output from a
    // count of zero.
    DWORD materialCount = 0xDEAD;

    // Needs a load that filled `materials`, and an i below materialCount. The reference points
    // into the buffer and lasts no longer than it does.
    const D3DXMATERIAL& Material(DWORD i) const {
        return static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer())[i];
    }
    std::vector<DWORD> Adjacency() const {
        // The buffer size is in bytes and each entry is a DWORD, three to a face: two faces give
        // 24 bytes and 6 entries.
        const auto* first = static_cast<const DWORD*>(adjacency->GetBufferPointer());
        return {first, first + adjacency->GetBufferSize() / 4};
    }
};

// Vertex formats the tests read back.
struct PlainVertex { // 0x112: XYZ | NORMAL | TEX1
    float x, y, z, nx, ny, nz, u, v;
};
struct ColourVertex { // 0x152: XYZ | NORMAL | DIFFUSE | TEX1
    float x, y, z, nx, ny, nz;
    D3DCOLOR diffuse;
    float u, v;
};
struct BlendVertex { // 0x111A: XYZB3 | LASTBETA_UBYTE4 | NORMAL | TEX1
    // Of the three blend values the last holds the four bone indices, which leaves two stored
    // weights. Direct3D takes the third as the remainder: 0.5 and 0.3 leave 0.2.
    float x, y, z, w0, w1;
    BYTE bones[4];
    float nx, ny, nz;
    float u, v;
};
struct SkinVertex { // 0x115A: XYZB3 | LASTBETA_UBYTE4 | NORMAL | DIFFUSE | TEX1
    float x, y, z, w0, w1;
    BYTE bones[4];
    float nx, ny, nz;
    D3DCOLOR diffuse;
    float u, v;
};
// Vertices() copies raw memory, so each struct must be exactly as long as a vertex of its format,
// with no padding.
static_assert(sizeof(PlainVertex) == 32 && sizeof(ColourVertex) == 36 &&
              sizeof(BlendVertex) == 44 && sizeof(SkinVertex) == 48);

// Vertex must match the mesh's own format, which is not checked here; clone the mesh to that
// format first if it differs.
template <class Vertex> std::vector<Vertex> Vertices(ID3DXBaseMesh* mesh) {
    std::vector<Vertex> out(mesh->GetNumVertices());
    BYTE* data = nullptr;
    // EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value. If the lock yields no pointer, the result is zeroed vertices.
    EXPECT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
    if (data != nullptr) {
        std::memcpy(out.data(), data, out.size() * sizeof(Vertex));
        mesh->UnlockVertexBuffer();
    }
    return out;
}

inline std::vector<DWORD> Indices(ID3DXBaseMesh* mesh) {
    std::vector<DWORD> out(std::size_t(mesh->GetNumFaces()) * 3);
    BYTE* data = nullptr;
    EXPECT_EQ(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
    if (data == nullptr) return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Indices are 16 bits wide unless the mesh has this option, so both the step and the copy
        // size depend on it. Either way the caller gets DWORDs.
        if (mesh->GetOptions() & D3DXMESH_32BIT) {
            std::memcpy(&out[i], data + i * 4, 4);
        } else {
            std::uint16_t value;
            std::memcpy(&value, data + i * 2, 2);
            out[i] = value;
        }
    }
    mesh->UnlockIndexBuffer();
    return out;
}

// Gives one attribute id per face, in face order.
inline std::vector<DWORD> Attributes(ID3DXMesh* mesh) {
    DWORD* data = nullptr;
    EXPECT_EQ(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &data), D3D_OK);
    std::vector<DWORD> out(data, data + mesh->GetNumFaces());
    mesh->UnlockAttributeBuffer();
    return out;
}

inline std::vector<D3DXATTRIBUTERANGE> AttributeTable(ID3DXBaseMesh* mesh) {
    DWORD size = 0;
    // The first call, without a table, only asks for the number of ranges; the second fills a
    // vector of that size.
    EXPECT_EQ(mesh->GetAttributeTable(nullptr, &size), D3D_OK);
    std::vector<D3DXATTRIBUTERANGE> table(size);
    EXPECT_EQ(mesh->GetAttributeTable(table.data(), &size), D3D_OK);
    return table;
}

class MeshTest : public d3d8_test::DeviceTest {
protected:
    void SetUp() override {
        // The base comes first on the way up and last on the way down, so file_ is released before
        // the base's own teardown.
        DeviceTest::SetUp();
        win32_testing::ClearAddedResources();
        ASSERT_NO_FATAL_FAILURE(xfile_test::OpenModelFile(file_));
    }
    void TearDown() override {
        file_.Reset();
        win32_testing::ClearAddedResources();
        DeviceTest::TearDown();
    }

    // The first top-level Mesh of an X file with the text body `body`, written in `form`,
    // through D3DXLoadSkinMeshFromXof with every output asked for.
    Loaded Load(const std::string& body, DWORD options = D3DXMESH_MANAGED,
                test_support::XForm form = test_support::XForm::Text) {
        Loaded loaded;
        const std::string bytes = test_support::WriteXFile(body, form);
        // A test may load several times, so the previous MESH resource is removed before the new
        // one takes its name.
        win32_testing::ClearAddedResources();
        win32_testing::AddResource("MESH", "XFILE", bytes.data(), bytes.size());
        DXFILELOADRESOURCE resource{nullptr, "MESH", "XFILE"};
        Held<IDirectXFileEnumObject> enumerator;
        EXPECT_EQ(file_->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, enumerator.Out()),
                  DXFILE_OK);
        // `result` is still E_FAIL here.
        if (!enumerator) return loaded;
        for (;;) {
            Held<IDirectXFileData> data;
            // Running out of objects ends the search as well, leaving the outputs empty.
            if (enumerator->GetNextDataObject(data.Out()) != DXFILE_OK) break;
            const GUID* type = nullptr;
            // Other top-level objects are passed over. A Mesh nested inside a Frame is not found,
            // since the enumerator gives only top-level objects.
            if (data->GetType(&type) != DXFILE_OK || *type != TID_D3DRMMesh) continue;
            loaded.result = D3DXLoadSkinMeshFromXof(data.Get(), options, device,
                                                    loaded.adjacency.Out(), loaded.materials.Out(),
                                                    &loaded.materialCount, loaded.boneNames.Out(),
                                                    loaded.boneTransforms.Out(), loaded.skin.Out());
            // After a failed load `skin` is empty, and then `mesh` stays empty too.
            if (loaded.skin) {
                EXPECT_EQ(loaded.skin->GetOriginalMesh(loaded.mesh.Out()), D3D_OK);
            }
            // Stops at the first Mesh even if it failed to load, so `result` always belongs to
            // that one.
            break;
        }
        return loaded;
    }

    Held<IDirectXFile> file_;
};

} // namespace mesh_test
