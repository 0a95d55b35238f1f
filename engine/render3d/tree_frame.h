// CTreeFrame: one node of the quadtree with which a height-field model skips the meshes
// outside the view. An inner node covers a square of meshes and has up to four children
// for its quarters; a leaf holds one mesh (not owned). The model lists and owns its nodes.
// Main thread only.
#pragma once

#include <cstdint>

#include "d3dx8/d3dx8.h"
#include "frame/list_base.h"
#include "frame/vector3.h"

class CMesh;

class CTreeFrame : public CListBase {
public:
    // No children, a zero box, corners and planes, no mesh (index -1).
    CTreeFrame() = default;

    // 0 when the node's box (corners and planes) lies outside the view: nothing below it
    // draws. A leaf draws its mesh, sets flags[meshIndex] (when flags is not null) and adds 1
    // to *count, returning 1; an inner node walks its children in order (missing ones are
    // skipped) and returns the last child's result.
    virtual int CollectVisible(int* count, std::int32_t* flags);

    CTreeFrame* children[4] = {};
    CVector3 boundsMin{0.0f, 0.0f, 0.0f};
    CVector3 boundsMax{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 corners[8] = {};
    D3DXPLANE planes[6] = {};
    std::int32_t meshIndex = -1;
    CMesh* mesh = nullptr;
};
