// CTreeFrame: the quadtree walk.

#include "render3d/tree_frame.h"

#include "render3d/camera.h"
#include "render3d/mesh.h"

// Stops at a box outside the view, so nothing below it is tested or drawn; a node with a mesh
// draws it and does not look at its children.
int CTreeFrame::CollectVisible(int* count, std::int32_t* flags) {
    if (CheckVisible(corners, planes) == 0) return 0;
    if (mesh != nullptr) {
        mesh->Render();
        if (flags != nullptr && meshIndex >= 0) flags[meshIndex] = 1;
        if (count != nullptr) ++*count;
        return 1;
    }
    int result = 0;
    for (CTreeFrame* child : children) {
        if (child != nullptr) result = child->CollectVisible(count, flags);
    }
    return result;
}
