// Collision and picking of model meshes (part of the model module). A collision test puts one
// mesh of a model against one mesh of another by bounding spheres, boxes or oriented boxes;
// a pick runs a segment against the triangles of one mesh or of every mesh of a model and
// fills the hit table (at most 256 meshes with hits, 256 hits each), which the getters read.
// A model with a target is picked through the target's meshes. They use what the meshes
// keep: world matrix, local sphere and box, world corners and planes, and the system-memory
// vertices and indices. One pick at a time, on the main thread.
#pragma once

#include "frame/vector3.h"

class CModel;

inline constexpr int kMaxHitMeshes = 256;
inline constexpr int kMaxHitsPerMesh = 256;

enum MeshCollisionKind : int {
    kCollideSpheres = 0,       // centres nearer than the sum of the radii (strictly)
    kCollideBoxes = 1,         // world-aligned boxes about the world centres; touching counts
    kCollideOrientedBoxes = 2, // the world boxes' corners and planes (CheckFrustum)
};

// 1 when the two meshes touch by the test of `kind`; 0 for another kind, a null model or a
// mesh index outside its model's mesh list.
int CheckMeshCollision(int kind, CModel* a, int meshA, CModel* b, int meshB);

// Runs the segment start..end (world space) against mesh `mesh` of the model, or against
// every mesh for an invalid index. One-sided triangles (clockwise seen from the front) unless
// `bothSides`; face normals are stored with `wantNormals`. 1 when anything was hit. A
// segment of zero length hits nothing.
int PickMesh(CModel* model, int mesh, const CVector3* start, const CVector3* end, int bothSides,
             int wantNormals);
// The same with the segment from the world point of the screen point (x, y in pixels, z the
// depth) to the world point at depth 1 under the same pixel.
int PickMeshFromScreen(CModel* model, int mesh, const CVector3* screenPoint, int bothSides,
                       int wantNormals);

// The mesh numbers of the last pick into `out` (when not null); their count.
int GetHitMeshList(int* out);
// The face numbers of hit record `hitMesh` into `out` (when not null); its hit count, 0 for
// a record outside the list.
int GetHitList(int hitMesh, int* out);
// One hit's stored points or normals (normals only after a pick with `wantNormals`): 1, or
// 0 with nothing written for a record or hit outside the table.
int GetHitPosition(int hitMesh, int hit, CVector3* local, CVector3* world);
int GetHitNormal(int hitMesh, int hit, CVector3* local, CVector3* world);
// Empties the hit table.
void ClearHitTable();

// User clip planes 0-3 from four world points taken through the view x projection, each
// plane through two of them and the origin.
void SetClipPlanesFromPoints(const CVector3* p0, const CVector3* p1, const CVector3* p2,
                             const CVector3* p3);
