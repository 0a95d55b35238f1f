/*
 * Keeps one shared matrix in a function-local static, built as the identity on first use, which
 * callers copy out or overwrite.
 */
#include "graphics/view_projection.h"

#include "frame/matrix.h"

namespace {

CMatrix& ViewProjection() {
    static CMatrix matrix = [] {
        CMatrix m;
        m.Identity();
        return m;
    }();
    return matrix;
}

} // namespace

CMatrix* GetViewProjectionMatrix(CMatrix* out) {
    *out = ViewProjection();
    return out;
}

void SetViewProjectionMatrix(const CMatrix& viewProjection) {
    ViewProjection() = viewProjection;
}
