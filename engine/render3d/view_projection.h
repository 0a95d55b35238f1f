// The global view x projection matrix of the 3D part: the camera keeps it up to date
// whenever the view or the projection changes; picking turns screen points into world rays
// with it.
#pragma once

class CMatrix;

// Copies the view x projection matrix into `out` and returns `out` (the identity until a
// camera set one).
CMatrix* GetViewProjectionMatrix(CMatrix* out);
void SetViewProjectionMatrix(const CMatrix& viewProjection);
