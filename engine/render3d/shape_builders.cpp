// The simple shape factories: billboard, planes, cube and sphere.

#include "render3d/shape_builders.h"

#include <cstdint>
#include <cstdio>

#include "frame/log.h"
#include "render3d/frame.h"
#include "render3d/material.h"
#include "render3d/mesh.h"
#include "render3d/model.h"
#include "render3d/shape_build_steps.h"

namespace {

// The next number for each shape kind's names. They only grow, so deleting a model does not free
// its number.
struct ShapeCounters {
    unsigned billboard = 0;
    unsigned plane = 0;
    unsigned cube = 0;
    unsigned sphere = 0;
};

ShapeCounters& Counters() {
    static ShapeCounters counters;
    return counters;
}

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// The braces zero the members not set below. Both position and normal pairs start out equal, and
// the diffuse colour is opaque white.
MasterVertex Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    MasterVertex m{};
    m.position = m.position2 = D3DXVECTOR3(x, y, z);
    m.normal = m.normal2 = D3DXVECTOR3(nx, ny, nz);
    m.diffuse = 0xFFFFFFFF;
    m.u = u;
    m.v = v;
    return m;
}

// The plane pattern: rows of countX vertices; per quad b, a + 1, a and b + 1, a + 1, b.
void GridIndices(std::uint16_t* out, int countX, int countY) {
    for (int i = 0; i + 1 < countY; ++i) {
        for (int j = 0; j + 1 < countX; ++j) {
            // a is a vertex of row i and b the one beside it in row i + 1. With countX = 3, i = 0
            // and j = 1, a is 1 and b is 4, giving 4, 2, 1 and 5, 2, 4. Both triangles run
            // clockwise seen from -z for the upright plane and from +y for the ground plane, so
            // one pattern serves both.
            const int a = i * countX + j, b = a + countX;
            const int quad[6] = {b, a + 1, a, b + 1, a + 1, b};
            for (int k : quad)
                *out++ = std::uint16_t(k);
        }
    }
}

enum class PlaneKind { kVertical, kGround };

CModel* BuildPlane(PlaneKind kind, float width, float height, int countX, int countY, float uvScale,
                   ProgressCallback progress) {
    // The model exists before the checks, so a refused build still returns a model, empty, and
    // leaves the name counter alone.
    CModel* model = NewModel();
    if (countX < 2 || countY < 2) {
        Log("Error 頂点数は最低でも各軸2つ必要です\n");
        return model;
    }
    // Computed in 64 bits, since 65536 x 65536 would overflow an int before the size check. The
    // indices reach the limit first on a square grid: 105 x 105 vertices need 64896 indices and
    // pass, 106 x 106 need 66150 and are refused.
    const std::int64_t vertices = std::int64_t(countX) * countY;
    const std::int64_t indices = std::int64_t(countX - 1) * (countY - 1) * 6;
    if (!FitsSixteenBitIndices(vertices, indices)) return model;
    char frameName[64], meshName[64];
    // The number is used before it is raised, so the first plane is Frame_Plane_00. Upright and
    // ground planes share this counter.
    std::snprintf(frameName, sizeof(frameName), "Frame_Plane_%02u", Counters().plane);
    std::snprintf(meshName, sizeof(meshName), "Mesh_Plane_%02u", Counters().plane);
    ++Counters().plane;
    CMesh* mesh = StartShape(model, frameName, meshName, std::int32_t(vertices),
                             std::int32_t(indices), progress);
    // At this point the counter has advanced and the model keeps its frame and the listed mesh,
    // though nothing was filled.
    if (mesh == nullptr) return model;
    MasterVertex* out = mesh->GetMasterVertices();
    for (int i = 0; i < countY; ++i) {
        for (int j = 0; j < countX; ++j) {
            // Spreads the vertices evenly about the origin: width 10 with countX 5 gives -5, -2.5,
            // 0, 2.5 and 5. The check for at least 2 per axis keeps the divisors here from being
            // zero.
            const float a = float(j) * width / float(countX - 1) - width / 2;
            const float b = float(i) * height / float(countY - 1) - height / 2;
            float u = float(j) / float(countX - 1);
            // Rows run from the low edge up while v runs down the texture, so the first row gets v
            // = 1 and the last v = 0.
            float v = 1.0f - float(i) / float(countY - 1);
            // Scaling about the middle keeps the texture centred: with uvScale 4, u runs from -1.5
            // to 2.5 instead of 0 to 1.
            u = (u - 0.5f) * uvScale + 0.5f;
            v = (v - 0.5f) * uvScale + 0.5f;
            *out++ = kind == PlaneKind::kVertical ? Vertex(a, b, 0, 0, 0, -1, u, v)
                                                  : Vertex(a, 0, b, 0, 1, 0, u, v);
        }
    }
    if (progress != nullptr) progress(0);
    // Writes exactly (countX - 1) x (countY - 1) x 6 indices, the count the mesh was allocated
    // for.
    GridIndices(mesh->GetMasterIndices(), countX, countY);
    FinishShape(mesh, progress);
    return model;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Steps shared with the height field

bool FitsSixteenBitIndices(std::int64_t vertices, std::int64_t indices) {
    // Exactly 65535 of either passes. Vertices are tested first, so a shape over both limits logs
    // only the vertex line.
    if (vertices > 0xFFFF) {
        Log("ERROR : Vertex Overflow!!! [%u]\n", unsigned(vertices));
        return false;
    }
    if (indices > 0xFFFF) {
        Log("ERROR : Index Overflow!!! [%u]\n", unsigned(indices));
        return false;
    }
    return true;
}

CFrame* AddRootFrame(CModel* model, const char* name) {
    auto* frame = new CFrame;
    frame->SetName(name);
    model->GetFrameList()->InsertEnd(frame);
    model->SetRootFrame(frame);
    return frame;
}

CMesh* AddShapeMesh(CModel* model, CFrame* frame, const char* name, std::int32_t vertices,
                    std::int32_t indices, ProgressCallback progress) {
    auto* mesh = new CMesh;
    // The mesh joins the model's list before its memory is asked for, so on a failure it is still
    // reachable through the model and needs no cleanup here.
    model->GetMeshList()->InsertEnd(mesh);
    mesh->SetName(name);
    mesh->SetFrame(frame);
    auto* material = new CMaterial;
    mesh->GetMaterials()->InsertEnd(material);
    // The range counts faces, not indices: a cube's 36 indices make 12 faces.
    material->SetRange(0, indices / 3);
    mesh->SetVertexType(kMeshTypePlain);
    mesh->SetCounts(vertices, indices);
    if (progress != nullptr) progress(0);
    if (mesh->AllocateMaster(vertices, indices) == 0) {
        Log("ERROR : メモリの確保に失敗\n");
        return nullptr;
    }
    return mesh;
}

CMesh* StartShape(CModel* model, const char* frameName, const char* meshName, std::int32_t vertices,
                  std::int32_t indices, ProgressCallback progress) {
    CFrame* frame = AddRootFrame(model, frameName);
    return AddShapeMesh(model, frame, meshName, vertices, indices, progress);
}

void LogMeshFigures(CMesh* mesh) {
    const CVector3& lo = mesh->GetBoxMin();
    const CVector3& hi = mesh->GetBoxMax();
    Log("Vertex %d, Index %d, (%8.3lf,%8.3lf,%8.3lf)-(%8.3lf,%8.3lf,%8.3lf), %.3lfKB / "
        "Complete!\n",
        mesh->GetVertexCount(), mesh->GetIndexCount(), double(lo.x), double(lo.y), double(lo.z),
        double(hi.x), double(hi.y), double(hi.z), double(mesh->GetMemorySize()) / 1024.0);
}

// Call it only after the master vertices and indices are filled, since the device buffers and
// bounds are made from them. The log line comes last because it prints the finished box.
void FinishShape(CMesh* mesh, ProgressCallback progress) {
    if (progress != nullptr) progress(0);
    mesh->CreateBuffers(progress);
    mesh->ComputeBounds();
    mesh->UpdateBoxPlanes();
    LogMeshFigures(mesh);
}

// ---------------------------------------------------------------------------------------
// Factories

CModel* CreateBillboard(float width, float height, ProgressCallback progress) {
    CModel* model = NewModel();
    char frameName[64], meshName[64];
    std::snprintf(frameName, sizeof(frameName), "Frame_Billboard_%02u", Counters().billboard);
    std::snprintf(meshName, sizeof(meshName), "Mesh_Billboard_%02u", Counters().billboard);
    ++Counters().billboard;
    // Set before the mesh is made, so the model carries the flag even when the mesh's memory
    // cannot be had.
    model->SetBillboard(1);
    CMesh* mesh = StartShape(model, frameName, meshName, 4, 6, progress);
    if (mesh == nullptr) return model;
    const float x = width / 2, y = height / 2;
    MasterVertex* v = mesh->GetMasterVertices();
    // Corners in the order top left, top right, bottom left, bottom right as seen from -z, with v
    // = 0 at the top. The triangles 0, 1, 2 and 2, 1, 3 both run clockwise from that side, which
    // Direct3D takes as the front under D3DCULL_CCW.
    v[0] = Vertex(-x, y, 0, 0, 0, -1, 0, 0);
    v[1] = Vertex(x, y, 0, 0, 0, -1, 1, 0);
    v[2] = Vertex(-x, -y, 0, 0, 0, -1, 0, 1);
    v[3] = Vertex(x, -y, 0, 0, 0, -1, 1, 1);
    if (progress != nullptr) progress(0);
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i)
        mesh->GetMasterIndices()[i] = indices[i];
    FinishShape(mesh, progress);
    return model;
}

CModel* CreatePlane(float width, float height, int countX, int countY, float uvScale,
                    ProgressCallback progress) {
    return BuildPlane(PlaneKind::kVertical, width, height, countX, countY, uvScale, progress);
}

CModel* CreatePlaneXY(float width, float height, int countX, int countY, float uvScale,
                      ProgressCallback progress) {
    return BuildPlane(PlaneKind::kVertical, width, height, countX, countY, uvScale, progress);
}

CModel* CreateGroundPlane(float width, float height, int countX, int countY, float uvScale,
                          ProgressCallback progress) {
    return BuildPlane(PlaneKind::kGround, width, height, countX, countY, uvScale, progress);
}

CModel* CreateCube(float width, float height, float depth, ProgressCallback progress) {
    CModel* model = NewModel();
    char frameName[64], meshName[64];
    std::snprintf(frameName, sizeof(frameName), "Frame_Cube_%02u", Counters().cube);
    std::snprintf(meshName, sizeof(meshName), "Mesh_Cube_%02u", Counters().cube);
    ++Counters().cube;
    // 24 vertices, not 8: each corner belongs to three faces and needs a different normal in each,
    // so every face has its own four. Six indices per face make 36.
    CMesh* mesh = StartShape(model, frameName, meshName, 24, 36, progress);
    if (mesh == nullptr) return model;
    const float x = width / 2, y = height / 2, z = depth / 2;
    struct Face {
        float n[3];
        float p[4][3];
    };
    // Each row is a normal and its four corners, listed top left, top right, bottom left, bottom
    // right as seen from outside. A row in another order would turn its face inside out or mirror
    // its texture, because all faces share one uv table and one index pattern.
    const Face faces[6] = {
        {{0, 1, 0}, {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}}},
        {{0, -1, 0}, {{x, -y, z}, {-x, -y, z}, {x, -y, -z}, {-x, -y, -z}}},
        {{0, 0, -1}, {{-x, y, -z}, {x, y, -z}, {-x, -y, -z}, {x, -y, -z}}},
        {{0, 0, 1}, {{x, y, z}, {-x, y, z}, {x, -y, z}, {-x, -y, z}}},
        {{1, 0, 0}, {{x, y, -z}, {x, y, z}, {x, -y, -z}, {x, -y, z}}},
        {{-1, 0, 0}, {{-x, y, z}, {-x, y, -z}, {-x, -y, z}, {-x, -y, -z}}},
    };
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    MasterVertex* v = mesh->GetMasterVertices();
    std::uint16_t* index = mesh->GetMasterIndices();
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            const float* p = faces[f].p[k];
            const float* n = faces[f].n;
            v[f * 4 + k] = Vertex(p[0], p[1], p[2], n[0], n[1], n[2], uv[k][0], uv[k][1]);
        }
        const int base = 4 * f;
        // Face 2 starts at vertex 8 and gives 8, 9, 10 and 11, 10, 9, both clockwise from outside.
        const int pattern[6] = {base, base + 1, base + 2, base + 3, base + 2, base + 1};
        for (int k = 0; k < 6; ++k)
            index[f * 6 + k] = std::uint16_t(pattern[k]);
    }
    FinishShape(mesh, progress);
    return model;
}

CModel* CreateSphere(float radiusX, float radiusY, float radiusZ, int stacks, int slices,
                     ProgressCallback progress) {
    CModel* model = NewModel();
    // Stacks count the rings of vertices, poles included, so the smallest sphere has a top pole,
    // an equator and a bottom pole.
    if (stacks < 3 || slices < 3) {
        Log("Error スライスとスタックが少なすぎます\n");
        return model;
    }
    // Each ring has one vertex more than slices: the last repeats the first one's place with u = 0
    // instead of 1, so the texture closes at the seam. With 3 stacks and 4 slices that is 15
    // vertices and 48 indices.
    const std::int64_t vertices = std::int64_t(stacks) * (std::int64_t(slices) + 1);
    const std::int64_t indices = std::int64_t(slices) * (stacks - 1) * 6;
    if (!FitsSixteenBitIndices(vertices, indices)) return model;
    char frameName[64], meshName[64];
    std::snprintf(frameName, sizeof(frameName), "Frame_Sphere_%02u", Counters().sphere);
    std::snprintf(meshName, sizeof(meshName), "Mesh_Sphere_%02u", Counters().sphere);
    ++Counters().sphere;
    CMesh* mesh = StartShape(model, frameName, meshName, std::int32_t(vertices),
                             std::int32_t(indices), progress);
    if (mesh == nullptr) return model;
    MasterVertex* v = mesh->GetMasterVertices();
    for (int i = 0; i < stacks; ++i) {
        // Tilts the pole from 0 on the first ring to half a turn on the last; the turn about y
        // below then carries the point around its ring.
        const float a = float(i) * kPi / float(stacks - 1);
        D3DXMATRIX rx;
        D3DXMatrixRotationX(&rx, a);
        for (int j = 0; j <= slices; ++j) {
            const float b = kTwoPi - float(j) * kTwoPi / float(slices);
            D3DXMATRIX ry;
            D3DXMatrixRotationY(&ry, b);
            const D3DXVECTOR3 pole(0.0f, 1.0f, 0.0f);
            D3DXVECTOR3 p, q;
            D3DXVec3TransformCoord(&q, &pole, &rx);
            D3DXVec3TransformCoord(&p, &q, &ry);
            // The radii are applied after the turns, so p stays on the unit sphere. Its y gives v
            // by height, not by ring number: 0 at the top pole, 0.5 at the equator, 1 at the
            // bottom. The normal is the direction from the centre to the scaled point.
            D3DXVECTOR3 position(p.x * radiusX, p.y * radiusY, p.z * radiusZ);
            D3DXVECTOR3 normal;
            D3DXVec3Normalize(&normal, &position);
            *v++ = Vertex(position.x, position.y, position.z, normal.x, normal.y, normal.z,
                          1.0f - float(j) / float(slices), (1.0f - p.y) * 0.5f);
        }
    }
    if (progress != nullptr) progress(0);
    std::uint16_t* out = mesh->GetMasterIndices();
    int k = 0;
    for (int i = 1; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // k is the upper left corner of a quad and k + 1 + slices the vertex below it. With 4
            // slices the first quad is 0, 1, 5 and 1, 6, 5. In the top and bottom bands one
            // triangle of each quad has two corners on the pole and covers no area; it is kept so
            // that the index count stays regular.
            const int pattern[6] = {k,     k + 1,          k + 1 + slices,
                                    k + 1, k + 2 + slices, k + 1 + slices};
            for (int n : pattern)
                *out++ = std::uint16_t(n);
            ++k;
        }
        // Steps over the seam vertex, which starts no quad: with 4 slices the quads begin at 0 to
        // 3, k is then 4, and the next ring starts at 5.
        ++k;
    }
    FinishShape(mesh, progress);
    return model;
}
