// The global view x projection matrix. The 3D part's camera keeps it up to date whenever the
// view or the projection changes; the picking helpers turn screen points into world rays
// with it. It lives in the device layer, below both, so picking needs no 3D module.
#pragma once

class CMatrix;

// Copies the view x projection matrix into `out` and returns `out` (the identity until a
// camera set one).
CMatrix* GetViewProjectionMatrix(CMatrix* out);
void SetViewProjectionMatrix(const CMatrix& viewProjection);
