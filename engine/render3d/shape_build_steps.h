// The steps the shape factories and the height field share (render3d/shape_builders.cpp).
#pragma once

#include <cstdint>

#include "frame/progress.h"

class CFrame;
class CMesh;
class CModel;

// False, with the overflow line logged, for more than 65535 vertices or indices.
bool FitsSixteenBitIndices(std::int64_t vertices, std::int64_t indices);
// A frame of that name at the end of the model's frame list, made its root frame.
CFrame* AddRootFrame(CModel* model, const char* name);
// A mesh of vertex type 0 on `frame` with one material over all faces and zeroed master
// copies for the counts; null (the mesh stays listed) when the memory cannot be had.
CMesh* AddShapeMesh(CModel* model, CFrame* frame, const char* name, std::int32_t vertices,
                    std::int32_t indices, ProgressCallback progress);
// AddRootFrame, then AddShapeMesh.
CMesh* StartShape(CModel* model, const char* frameName, const char* meshName, std::int32_t vertices,
                  std::int32_t indices, ProgressCallback progress);
// Device buffers, bounds and world box of a filled mesh, and its figures logged.
void FinishShape(CMesh* mesh, ProgressCallback progress);
// "Vertex %d, Index %d, (box)-(box), %.3lfKB / Complete!".
void LogMeshFigures(CMesh* mesh);
