// The D3DX 8 surface the engine calls, implemented on Linux.
//
// Only what the engine uses is declared here. Conventions of the maths: row vectors
// multiplied on the left of a matrix (v' = v * M), element _RC at row R and column C,
// translation in row 4, left-handed projections with depth 0..1. Every function takes
// its output first and returns it (or null on failure); outputs may alias inputs.
#pragma once

#include <cstddef>

// ---------------------------------------------------------------------------------------
// Types

struct D3DXVECTOR3 {
    D3DXVECTOR3() = default; // leaves x, y, z undefined, as a plain struct would
    constexpr D3DXVECTOR3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    float x;
    float y;
    float z;
};

// A 4 x 4 matrix, row by row: _11 _12 _13 _14 is row 1. m[r][c] is _(r+1)(c+1).
// 64 bytes, aligned to 4 like a float array; callers that want 16-byte alignment
// provide it themselves.
struct D3DXMATRIX {
    D3DXMATRIX() = default; // leaves the elements undefined, as a plain struct would
    constexpr D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22,
                         float m23, float m24, float m31, float m32, float m33, float m34,
                         float m41, float m42, float m43, float m44)
        : _11(m11), _12(m12), _13(m13), _14(m14), _21(m21), _22(m22), _23(m23), _24(m24), _31(m31),
          _32(m32), _33(m33), _34(m34), _41(m41), _42(m42), _43(m43), _44(m44) {}

    // The named elements and m[4][4] share the storage (GCC defines reading either).
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

static_assert(sizeof(D3DXVECTOR3) == 12);
static_assert(sizeof(D3DXMATRIX) == 64);
static_assert(offsetof(D3DXMATRIX, m) == 0);

// ---------------------------------------------------------------------------------------
// Matrices

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
// out = m1 * m2: with row vectors, m1 is applied first.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);
// out = inverse of m. The determinant is stored when determinant is not null (also on
// failure). A singular matrix (determinant 0, or not finite) returns null and leaves out
// unchanged. Computed in double precision, rounded to float at the end.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
