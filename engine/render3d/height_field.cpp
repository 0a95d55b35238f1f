// The height-field factory: an image's red channel as a grid of meshes with a quadtree.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "frame/log.h"
#include "graphics/surface.h"
#include "render3d/frame.h"
#include "render3d/mesh.h"
#include "render3d/model.h"
#include "render3d/shape_build_steps.h"
#include "render3d/shape_builders.h"
#include "render3d/tree_frame.h"

namespace {

// Turns a square 32-bit image into a model of meshNum x meshNum meshes under one root frame.
// CreateHeightField checks the sizes, locks the image just long enough for ReadGrid to build one
// big vertex grid with normals, then cuts that grid into meshes that repeat their shared edges.
// Last it builds the quadtree over them. The running number kept here names the root frame, and
// the mesh names are derived from that name.
unsigned& HeightFieldCounter() {
    static unsigned counter = 0;
    return counter;
}

bool PowerOfTwo(int n) {
    // Subtracting 1 flips the lowest set bit and those below it, so only a single-bit number gives
    // zero: 8 & 7 is 0, but 6 & 5 is 4.
    return n > 0 && (n & (n - 1)) == 0;
}

// The whole image as one grid of w x h vertices with angle-weighted normals.
std::vector<MasterVertex> ReadGrid(const std::uint8_t* bits, int pitch, int w, int h, float width,
                                   float depth, float height, float uvScale) {
    std::vector<MasterVertex> grid(std::size_t(w) * std::size_t(h));
    const int rowBytes = pitch & ~3;
    for (int i = 0; i < h; ++i) {
        const std::uint8_t* row = bits + std::size_t(i) * std::size_t(rowBytes);
        for (int j = 0; j < w; ++j) {
            MasterVertex& m = grid[std::size_t(i) * std::size_t(w) + std::size_t(j)];
            // An A8R8G8B8 pixel lies in memory as blue, green, red, alpha, so red is byte 2.
            const float red = float(row[std::size_t(j) * 4 + 2]);
            // The grid is centred on x and z, and red 0 to 255 becomes 0 to height. With width 100
            // and w = 65, columns 0, 32 and 64 land at -50, 0 and 50. The divisions need w and h
            // of at least 2, which the caller's size checks ensure.
            m.position =
                D3DXVECTOR3(width * float(j) / float(w - 1) - width / 2, height * red / 255.0f,
                            depth * float(i) / float(h - 1) - depth / 2);
            m.diffuse = 0xFFFFFFFF;
            m.u = float(j) / float(w - 1) * uvScale;
            m.v = uvScale * float(i) / float(h - 1);
        }
    }
    // These indices need 32 bits because the whole image can pass 65536 vertices (257 x 257 is
    // 66049); they serve only the normal computation.
    std::vector<std::uint32_t> indices;
    indices.reserve(std::size_t(w - 1) * std::size_t(h - 1) * 6);
    for (int i = 0; i + 1 < h; ++i) {
        for (int j = 0; j + 1 < w; ++j) {
            const std::uint32_t a = std::uint32_t(i * w + j), b = a + std::uint32_t(w);
            for (std::uint32_t k : {b, a + 1, a, b + 1, a + 1, b})
                indices.push_back(k);
        }
    }
    // Normals come from the whole grid, so an edge vertex repeated in two meshes has the same
    // normal in both and the lighting shows no seam.
    ComputeVertexNormals(grid.data(), std::int32_t(grid.size()), indices.data(),
                         std::int64_t(indices.size()));
    return grid;
}

} // namespace

// Every path returns the new model, also after an error, so a non-null result does not mean that
// meshes were built. Errors found after AddRootFrame leave the root frame in it.
CModel* CreateHeightField(CSurface* image, int meshNum, float width, float depth, float height,
                          float uvScale, ProgressCallback progress) {
    CModel* model = NewModel();
    const int w = image != nullptr ? image->GetWidth() : 0;
    const int h = image != nullptr ? image->GetHeight() : 0;
    // Requiring meshNum below w makes cell at least 1, and it also fails for a missing image,
    // whose w is 0.
    const bool meshNumFits = meshNum > 0 && meshNum < w;
    const int cell = meshNumFits ? w / meshNum : 0;
    Log("MeshNum [%d x %d = %d] / CellSize [%d x %d] {\n", meshNum, meshNum,
        meshNumFits ? meshNum * meshNum : 0, cell, cell);
    // The grid follows the mesh count even when the build stops below.
    if (meshNumFits) model->AllocateCellGrid(meshNum);

    if (image == nullptr || w != h) {
        Log("ERROR : 画像サイズが正方形では有りません\n");
        return model;
    }
    // Each mesh shares its edge row with the next: w = meshNum x cell + 1.
    if (!meshNumFits || w != meshNum * cell + 1) {
        Log("ERROR : 画像サイズが不正です\n    << 画像サイズ = (mesh_num * "
            "１メッシュの１列の頂点数) + 1 >>\n");
        return model;
    }
    // The quadtree halves the grid at every level; other counts would leave meshes out of it.
    if (!PowerOfTwo(meshNum)) {
        Log("ERROR : メッシュ数は２の累乗にしてください\n");
        return model;
    }
    // For w = 65 and meshNum = 4, cell is 16 and side 17, so each mesh has 289 vertices and 16 x
    // 16 x 6 = 1536 indices.
    const int side = cell + 1;
    const std::int64_t meshVertices = std::int64_t(side) * side;
    const std::int64_t meshIndices = std::int64_t(side - 1) * (side - 1) * 6;
    if (!FitsSixteenBitIndices(meshVertices, meshIndices)) return model;

    char frameName[64];
    std::snprintf(frameName, sizeof(frameName), "HightField_%02u", HeightFieldCounter());
    CFrame* frame = AddRootFrame(model, frameName);
    if (image->GetFormat() != D3DFMT_A8R8G8B8) {
        Log("ERROR : FORMAT_WIDEUSE を指定して作成されたサーフェイスではありません\n");
        return model;
    }
    void* bits = nullptr;
    int pitch = 0;
    if (image->Lock(&bits, &pitch) == 0 || bits == nullptr || pitch < w * 4) {
        // A short pitch is noticed only after the lock has succeeded, so the surface must be
        // unlocked before leaving.
        if (bits != nullptr) image->Unlock();
        Log("ERROR : サーフェイスロックに失敗\n");
        return model;
    }
    // The number moves on only once the image is locked, so a build that stopped earlier leaves
    // its number to the next one.
    ++HeightFieldCounter();
    if (progress != nullptr) progress(0);
    const std::vector<MasterVertex> grid = ReadGrid(static_cast<const std::uint8_t*>(bits), pitch,
                                                    w, h, width, depth, height, uvScale);
    image->Unlock();
    if (progress != nullptr) progress(0);

    double totalBytes = 0.0;
    for (int t = 0; t < meshNum; ++t) {
        for (int u = 0; u < meshNum; ++u) {
            char meshName[96];
            std::snprintf(meshName, sizeof(meshName), "%s_%d_%d", frameName, t, u);
            CMesh* mesh = AddShapeMesh(model, frame, meshName, std::int32_t(meshVertices),
                                       std::int32_t(meshIndices), progress);
            if (mesh == nullptr) continue;
            MasterVertex* out = mesh->GetMasterVertices();
            for (int i = 0; i < side; ++i) {
                for (int j = 0; j < side; ++j) {
                    // Stepping by cell, not side, makes neighbours overlap by one line: with cell
                    // 16, row 16 is the last of mesh row 0 and the first of mesh row 1.
                    const std::size_t row = std::size_t(t * cell + i),
                                      col = std::size_t(u * cell + j);
                    MasterVertex m = grid[row * std::size_t(w) + col];
                    m.position2 = m.position;
                    m.normal2 = m.normal;
                    *out++ = m;
                }
            }
            std::uint16_t* index = mesh->GetMasterIndices();
            for (int i = 0; i + 1 < side; ++i) {
                for (int j = 0; j + 1 < side; ++j) {
                    // Indices restart at 0 in each mesh, which keeps them within 16 bits. Each
                    // square is split along the same diagonal as in ReadGrid, so the normals match
                    // these triangles.
                    const int a = i * side + j, b = a + side;
                    for (int k : {b, a + 1, a, b + 1, a + 1, b})
                        *index++ = std::uint16_t(k);
                }
            }
            mesh->CreateBuffers(progress);
            mesh->ComputeBounds();
            const CVector3& lo = mesh->GetBoxMin();
            const CVector3& hi = mesh->GetBoxMax();
            Log("\tMesh { No.%02d, Vertex %d, Index %d, (%8.3lf,%8.3lf,%8.3lf)-(%8.3lf,%8.3lf,"
                "%8.3lf), %.3lfKB}\n",
                model->GetMeshCount() - 1, mesh->GetVertexCount(), mesh->GetIndexCount(),
                double(lo.x), double(lo.y), double(lo.z), double(hi.x), double(hi.y), double(hi.z),
                double(mesh->GetMemorySize()) / 1024.0);
            totalBytes += double(mesh->GetMemorySize());
        }
    }
    Log("} %.3lfM ByteUse / Complete!\n", totalBytes / (1024.0 * 1024.0));

    // The quadtree culls the meshes, so they do not cull themselves.
    model->SetMeshCulling(0, -1);
    model->SetHeightField({meshNum, side, height, width, depth});
    auto* root = new CTreeFrame;
    model->GetTreeList()->InsertTop(root);
    // The root covers the whole grid, starting at cell (0, 0) with meshNum cells a side.
    model->BuildQuadTree(root, 0, 0, meshNum, nullptr);
    model->Reset();
    model->Update(0.0f);
    return model;
}
