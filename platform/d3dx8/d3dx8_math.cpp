// Matrix maths of the D3DX surface.
#include "d3dx8/d3dx8.h"

#include <cmath>

// Builds and combines 4 x 4 matrices for row vectors, so in a product the left matrix acts first
// and translation belongs in the last row. Each function fills the whole of out and returns it,
// except that the inverse returns null and leaves out alone when there is no usable determinant.
// Functions that take a matrix work from copies, so out may be one of the inputs. Angles are in
// radians, and the projections are left-handed with depth running from 0 at the near plane to 1 at
// the far one.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out->m[r][c] = r == c ? 1.0f : 0.0f;
        }
    }
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    const D3DXMATRIX source = *m; // out may be m
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out->m[r][c] = source.m[c][r];
        }
    }
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
    const D3DXMATRIX a = *m1; // out may be m1 or m2
    const D3DXMATRIX b = *m2;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Row r of a times column c of b, so a row vector sent through the product goes
            // through a first and then b.
            out->m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                           a.m[r][3] * b.m[3][c];
        }
    }
    return out;
}

// determinant may be null; otherwise it is written even when the function returns null, so a
// caller can see why the inversion failed.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
    // Working in double keeps rounding in the long sums of products below float precision, and the
    // copy lets out be m.
    double a[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m->m[r][c];
        }
    }

    // 2 x 2 determinants of the upper two rows (s) and of the lower two rows (t), by the
    // column pairs 01, 02, 03, 12, 13, 23; the 4 x 4 determinant is their Laplace sum.
    const double s0 = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    const double s1 = a[0][0] * a[1][2] - a[0][2] * a[1][0];
    const double s2 = a[0][0] * a[1][3] - a[0][3] * a[1][0];
    const double s3 = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    const double s4 = a[0][1] * a[1][3] - a[0][3] * a[1][1];
    const double s5 = a[0][2] * a[1][3] - a[0][3] * a[1][2];
    const double t0 = a[2][0] * a[3][1] - a[2][1] * a[3][0];
    const double t1 = a[2][0] * a[3][2] - a[2][2] * a[3][0];
    const double t2 = a[2][0] * a[3][3] - a[2][3] * a[3][0];
    const double t3 = a[2][1] * a[3][2] - a[2][2] * a[3][1];
    const double t4 = a[2][1] * a[3][3] - a[2][3] * a[3][1];
    const double t5 = a[2][2] * a[3][3] - a[2][3] * a[3][2];

    // Each upper pair meets the lower pair of the other two columns: s0 (columns 01) goes with t5
    // (columns 23), s1 (02) with t4 (13), and so on. The identity has s0 = t5 = 1 and the rest 0,
    // giving 1.
    const double det = s0 * t5 - s1 * t4 + s2 * t3 + s3 * t2 - s4 * t1 + s5 * t0;
    if (determinant != nullptr) {
        *determinant = static_cast<float>(det);
    }
    // Only an exact zero counts as singular, so a tiny determinant is still inverted. The second
    // test catches infinity and NaN, which compare unequal to zero.
    if (det == 0.0 || !std::isfinite(det)) {
        return nullptr;
    }
    const double k = 1.0 / det;

    // The adjugate (transposed cofactors) over the determinant.
    const double b[4][4] = {
        {(a[1][1] * t5 - a[1][2] * t4 + a[1][3] * t3) * k,
         (-a[0][1] * t5 + a[0][2] * t4 - a[0][3] * t3) * k,
         (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k,
         (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k},
        {(-a[1][0] * t5 + a[1][2] * t2 - a[1][3] * t1) * k,
         (a[0][0] * t5 - a[0][2] * t2 + a[0][3] * t1) * k,
         (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k,
         (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k},
        {(a[1][0] * t4 - a[1][1] * t2 + a[1][3] * t0) * k,
         (-a[0][0] * t4 + a[0][1] * t2 - a[0][3] * t0) * k,
         (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k,
         (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k},
        {(-a[1][0] * t3 + a[1][1] * t1 - a[1][2] * t0) * k,
         (a[0][0] * t3 - a[0][1] * t1 + a[0][2] * t0) * k,
         (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k,
         (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out->m[r][c] = static_cast<float>(b[r][c]);
        }
    }
    return out;
}

// Equals roll about Z, then pitch about X, then yaw about Y, in row-vector order. With yaw and
// pitch 0 only the Z rotation is left, its first row being cr, sr, 0.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    const float sy = std::sin(yaw), cy = std::cos(yaw);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    const float sr = std::sin(roll), cr = std::cos(roll);
    // clang-format off
    *out = D3DXMATRIX(cr * cy + sr * sp * sy, sr * cp, sr * sp * cy - cr * sy, 0,
                      cr * sp * sy - sr * cy, cr * cp, sr * sy + cr * sp * cy, 0,
                      cp * sy,                -sp,     cp * cy,                0,
                      0,                      0,       0,                      1);
    // clang-format on
    return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    // A quarter turn has s = 1 and c = 0 and takes +y to +z.
    const float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    // The minus sign sits in the first row here, so a quarter turn takes +z to +x.
    const float s = std::sin(angle), c = std::cos(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// Expects a unit quaternion, since nothing here normalises it; another length would add scale to
// the rotation. For z = w = 0.7071 the first row is 0, 1, 0, so +x turns to +y.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    // clang-format off
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
                      2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
                      2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
                      0,                       0,                       0,                       1);
    // clang-format on
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float nearPlane,
                              float farPlane) {
    // Must not be 0. With near 1 and far 11 depth is 10: z = 1 maps to 0.1 - 0.1 = 0 and z = 11 to
    // 1.1 - 0.1 = 1.
    const float depth = farPlane - nearPlane;
    *out = D3DXMATRIX(2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1 / depth, 0, 0, 0,
                      -nearPlane / depth, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float nearPlane,
                                       float farPlane) {
    // Cotangent of half the vertical angle: 90 degrees gives 1. The x scale is this over the
    // aspect, so a wider view shrinks x.
    const float yScale = std::cos(fovY / 2) / std::sin(fovY / 2);
    // With near 1 and far 5 q is 1.25: z = 1 gives 1.25 - 1.25 = 0, and z = 5 gives 6.25 - 1.25 =
    // 5, which the divide by w = z turns into 1.
    const float q = farPlane / (farPlane - nearPlane);
    *out =
        D3DXMATRIX(yScale / aspect, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -nearPlane * q, 0);
    return out;
}
