// A Mesh data object of an X file and its children, read and checked, before it becomes a
// D3DX mesh.
#pragma once

#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "dxfile/dxfile.h"

namespace d3dx8_internal {

struct XofMaterial {
    D3DMATERIAL8 material{};
    bool hasTexture = false;
    std::string texture;
};

struct XofBone {
    std::string name;
    std::vector<DWORD> vertices; // file vertices
    std::vector<float> weights;
    D3DXMATRIX offset{};
};

struct XofMesh {
    std::vector<D3DXVECTOR3> positions;
    std::vector<DWORD> faceStarts; // first corner of each face, then the corner count
    std::vector<DWORD> corners;    // the vertex of each face corner
    bool hasNormals = false;
    std::vector<D3DXVECTOR3> normals;
    std::vector<DWORD> cornerNormals; // the normal of each face corner
    bool hasTexCoords = false;
    std::vector<float> texCoords; // u, v a vertex
    bool hasColours = false;
    std::vector<D3DCOLOR> colours;    // a vertex; 0xFFFFFFFF where the file gives none
    std::vector<DWORD> faceMaterials; // a face; 0 without a material list
    std::vector<XofMaterial> materials;
    std::vector<XofBone> bones;
    std::vector<DWORD> pointOf; // the original vertex of each vertex (VertexDuplicationIndices)
};

// D3D_OK, D3DXERR_INVALIDDATA when anything in the data disagrees (a count, an index, a
// size, a reference), or the file layer's error; E_OUTOFMEMORY.
HRESULT ReadXofMesh(IDirectXFileData* data, XofMesh* mesh);

} // namespace d3dx8_internal
