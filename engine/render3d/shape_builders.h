// The model module's shape factories: a billboard quad, flat grids, a box, an ellipsoid and
// a height field from an image. Each makes one model at the end of the model list (one
// reference for the caller) with a root frame and, for the simple shapes, one mesh of vertex
// type 0 with one material over all its faces; the frame and mesh names carry a counter per
// shape kind, which advances only when the arguments pass their checks. A refused build
// logs its reason and returns the model without frame or mesh (the height field: without
// the failing part). Meshes use 16-bit indices: a shape of more than 65535 vertices or
// indices is refused. `progress`, when not null, is called with 0 between the steps.
#pragma once

#include "frame/progress.h"

class CModel;
class CSurface;

// A width x height quad in the xy plane facing -z, with the model's billboard flag set.
CModel* CreateBillboard(float width, float height, ProgressCallback progress);
// countX x countY vertices over width x height in the xy plane, facing -z (both alike);
// u and v scaled about 0.5 by uvScale. At least 2 vertices on each axis.
CModel* CreatePlane(float width, float height, int countX, int countY, float uvScale,
                    ProgressCallback progress);
CModel* CreatePlaneXY(float width, float height, int countX, int countY, float uvScale,
                      ProgressCallback progress);
// The same grid in the xz plane, facing +y.
CModel* CreateGroundPlane(float width, float height, int countX, int countY, float uvScale,
                          ProgressCallback progress);
CModel* CreateCube(float width, float height, float depth, ProgressCallback progress);
// stacks x (slices + 1) vertices from the top pole down; at least 3 stacks and 3 slices.
CModel* CreateSphere(float radiusX, float radiusY, float radiusZ, int stacks, int slices,
                     ProgressCallback progress);
// A w x w A8R8G8B8 image (its red channel the height, 255 = `height`) cut into meshNum x
// meshNum meshes of cell + 1 vertices a side, w = meshNum x cell + 1, meshNum a power of two
// (the quadtree halves the grid at every level). The field spans width x depth about the
// origin; the model gets its height-field settings, a quadtree and a zeroed cell grid.
CModel* CreateHeightField(CSurface* image, int meshNum, float width, float depth, float height,
                          float uvScale, ProgressCallback progress);
