// CModel: the height-field grid, its quadtree and the height queries.

#include <algorithm>
#include <cstring>

#include "render3d/batch_vertex.h"
#include "render3d/mesh.h"
#include "render3d/model.h"
#include "render3d/tree_frame.h"

// Describes a square grid of terrain meshes and answers which mesh lies under a point and how high
// the surface is there. SetHeightField comes first, since the tree building and the queries use
// the sizes it stores. The field is centred on the origin in x and z, and queries take coordinates
// in that space, without the model's placement. The mesh at column c and row r has index c + r *
// meshNum_.
void CModel::SetHeightField(const HeightFieldSettings& s) {
    meshNum_ = s.meshNum;
    sideVertices_ = s.sideVertices;
    heightScale_ = s.heightScale;
    fieldWidth_ = s.fieldWidth;
    fieldDepth_ = s.fieldDepth;
    meshWidth_ = meshNum_ > 0 ? fieldWidth_ / float(meshNum_) : 0.0f;
    meshDepth_ = meshNum_ > 0 ? fieldDepth_ / float(meshNum_) : 0.0f;
    // A side of n vertices spans n - 1 cells: a field 400 wide with 4 meshes of 33 vertices gives
    // meshes 100 wide and cells 100 / 32 = 3.125 wide.
    const int cells = sideVertices_ - 1;
    cellWidth_ = cells > 0 ? meshWidth_ / float(cells) : 0.0f;
    cellDepth_ = cells > 0 ? meshDepth_ / float(cells) : 0.0f;
}

void CModel::AllocateCellGrid(int meshNum) {
    FreeBatchMemory(cellGrid_);
    // Cleared at once so that the early return leaves no pointer to freed memory. The side passed
    // in must match meshNum_, by which GetCell and RenderWith measure the grid.
    cellGrid_ = nullptr;
    if (meshNum <= 0) return;
    cellGrid_ = static_cast<std::int32_t*>(
        AllocateBatchMemory(std::size_t(meshNum) * std::size_t(meshNum) * sizeof(std::int32_t)));
}

int CModel::BuildQuadTree(CTreeFrame* node, int x, int y, int size, ProgressCallback progress) {
    // Each level halves the square: only a power of two inside the grid is a tree.
    if (node == nullptr || size <= 0 || (size & (size - 1)) != 0 || x < 0 || y < 0 ||
        x + size > meshNum_ || y + size > meshNum_) {
        return 0;
    }
    if (size == 1) {
        // With meshNum_ 4, the square at x 1, y 2 is mesh 9.
        node->meshIndex = x + y * meshNum_;
        node->mesh = GetMeshAt(node->meshIndex);
        if (node->mesh != nullptr) {
            node->boundsMin = node->mesh->GetBoxMin();
            node->boundsMax = node->mesh->GetBoxMax();
        }
        if (progress != nullptr) progress(0);
        return 1;
    }
    const int half = size / 2;
    const int offsets[4][2] = {{0, 0}, {half, 0}, {0, half}, {half, half}};
    for (int k = 0; k < 4; ++k) {
        auto* child = new CTreeFrame;
        // Only children are added here, not the node the caller passed in. Drawing takes the first
        // list entry as the root, so the caller must insert the root before building below it.
        treeList_.InsertEnd(child);
        node->children[k] = child;
        BuildQuadTree(child, x + offsets[k][0], y + offsets[k][1], half, progress);
    }
    // The recursive calls have already filled the children's bounds, so their union can be taken
    // here.
    node->boundsMin = node->children[0]->boundsMin;
    node->boundsMax = node->children[0]->boundsMax;
    for (CTreeFrame* child : node->children) {
        node->boundsMin.x = std::min(node->boundsMin.x, child->boundsMin.x);
        node->boundsMin.y = std::min(node->boundsMin.y, child->boundsMin.y);
        node->boundsMin.z = std::min(node->boundsMin.z, child->boundsMin.z);
        node->boundsMax.x = std::max(node->boundsMax.x, child->boundsMax.x);
        node->boundsMax.y = std::max(node->boundsMax.y, child->boundsMax.y);
        node->boundsMax.z = std::max(node->boundsMax.z, child->boundsMax.z);
    }
    return 1;
}

int CModel::GetVisibleCellCount() {
    return visibleCells_;
}

int CModel::GetCell(int col, int row) {
    if (cellGrid_ == nullptr || col < 0 || row < 0 || col >= meshNum_ || row >= meshNum_) {
        return 0;
    }
    return cellGrid_[col + row * meshNum_];
}

int CModel::GetCellAt(float x, float z, int* col, int* row) {
    if (meshNum_ <= 0 || !(meshWidth_ > 0.0f) || !(meshDepth_ > 0.0f)) return 0;
    const float halfWidth = fieldWidth_ / 2, halfDepth = fieldDepth_ / 2;
    // The negated test also turns away NaN. In a field 100 wide with 4 meshes, x = 10 gives (10 +
    // 50) / 25 = 2.4, so column 2.
    if (!(x >= -halfWidth && x < halfWidth && z >= -halfDepth && z < halfDepth)) return 0;
    // Rounding can put a point just inside the far edge into cell meshNum.
    const int c = std::min(int((x + halfWidth) / meshWidth_), meshNum_ - 1);
    const int r = std::min(int((z + halfDepth) / meshDepth_), meshNum_ - 1);
    if (col != nullptr) *col = c;
    if (row != nullptr) *row = r;
    return 1;
}

float CModel::GetHeight(float x, float z, CVector3* normal) {
    int col = 0, row = 0;
    if (GetCellAt(x, z, &col, &row) == 0) return 0.0f;
    CMesh* mesh = GetMeshAt(row * meshNum_ + col);
    const int side = sideVertices_;
    if (mesh == nullptr || mesh->GetMasterVertices() == nullptr || side < 2 ||
        mesh->GetVertexCount() < side * side || !(cellWidth_ > 0.0f) || !(cellDepth_ > 0.0f)) {
        return 0.0f;
    }
    const MasterVertex* v = mesh->GetMasterVertices();
    // The cell inside the mesh; rounding may reach the last row or column of vertices.
    const int i = std::clamp(int((x - v[0].position.x) / cellWidth_), 0, side - 2);
    const int j = std::clamp(int((z - v[0].position.z) / cellDepth_), 0, side - 2);
    const D3DXVECTOR3& p0 = v[j * side + i].position;
    const D3DXVECTOR3& p1 = v[j * side + i + 1].position;
    const D3DXVECTOR3& p2 = v[(j + 1) * side + i].position;
    const D3DXVECTOR3& p3 = v[(j + 1) * side + i + 1].position;
    // The sign tells the side of the diagonal p1-p2. In a unit cell the point (0.25, 0.25) gives
    // 0.0625 - 0.5625 = -0.5, the triangle at p0; a point on the diagonal gives 0 and takes the
    // one at p3.
    const float s = (z - p1.z) * (x - p2.x) - (x - p1.x) * (z - p2.z);
    D3DXPLANE plane;
    if (s < 0.0f) {
        D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);
    } else {
        D3DXPlaneFromPoints(&plane, &p1, &p3, &p2);
    }
    const D3DXVECTOR3 top(x, heightScale_ * 1.1f, z), bottom(x, -heightScale_ * 1.1f, z);
    D3DXVECTOR3 hit;
    if (D3DXPlaneIntersectLine(&hit, &plane, &top, &bottom) == nullptr) return 0.0f;
    // Both triangles are wound so that the plane normal points down, (0, -1, 0) on flat ground;
    // negating it gives the upward one. Earlier returns leave the caller's normal untouched.
    if (normal != nullptr) {
        D3DXPLANE unit;
        D3DXPlaneNormalize(&unit, &plane);
        *normal = CVector3(-unit.a, -unit.b, -unit.c);
    }
    return hit.y;
}
