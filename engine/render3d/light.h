// The light table: four Direct3D 8 lights and one ambient value, kept for the meshes (which
// turn them into shader constants or baked vertex colours) and the camera (which reads
// light positions and directions). Nothing here talks to the device. Every operation takes
// a light index 0-3; any other index, negative ones included, does nothing (getters leave
// their outputs untouched). Null outputs and inputs are ignored. Main thread only.
#pragma once

#include "d3d8/d3d8.h"

class CVector3;

inline constexpr int kLightCount = 4;

// The light becomes directional and `value` is kept with it.
void SetLight(int index, int value);
void SetAmbientLight(float ambient);
// The colours, alpha 1.0.
void SetLightDiffuse(int index, float red, float green, float blue);
void SetLightSpecular(int index, float red, float green, float blue);
// Normalises the caller's vector in place and keeps it; a zero vector stays zero.
void SetLightDirection(int index, CVector3* direction);
void SetLightPosition(int index, const CVector3* position);

float* GetAmbientLight(float* out);
void GetLightDiffuse(int index, float* red, float* green, float* blue);
void GetLightSpecular(int index, float* red, float* green, float* blue);
CVector3* GetLightDirection(int index, CVector3* out);
CVector3* GetLightPosition(int index, CVector3* out);
// The value SetLight kept; 0 for an index outside the table.
int GetLightValue(int index);
// The whole record (zero at program start); null for an index outside the table.
const D3DLIGHT8* GetLight(int index);

// Zeroes the whole record; the kept value stays.
void ClearLight(int index);
