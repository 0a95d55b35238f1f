// CVector3: the engine's three-float vector, laid out as a D3DXVECTOR3 (x, y, z).
//
// Row-vector conventions of D3DX: a vector is transformed as v * M, translation in row 4
// of the matrix. Angles are engine angles (65536 to a full turn) read from the sine
// table, so InitializeMathTable must have run.
#pragma once

#include <type_traits>

#include "d3dx8/d3dx8.h"

class CMatrix;

class CVector3 {
public:
    CVector3() = default; // leaves x, y, z undefined
    CVector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
    CVector3(const CVector3&) = default;
    CVector3& operator=(const CVector3&) = default;
    CVector3& operator=(const D3DXVECTOR3& v);

    float LengthSq() const;
    float Length() const;
    float Dot(const CVector3& v) const;

    // this = v / |v|. A zero-length v gives the zero vector (no division by zero).
    CVector3& SetNormalize(const CVector3& v);
    CVector3& Normalize();
    // this = a x b.
    CVector3& SetCross(const CVector3& a, const CVector3& b);
    CVector3& Cross(const CVector3& v); // this = (old this) x v
    // this = v - 2 (v . n) n: v reflected at the plane through 0 with unit normal n.
    CVector3& SetReflect(const CVector3& v, const CVector3& n);
    // this = v - 2 (v . t) t, t being the old this: v reflected at the plane whose normal
    // is this.
    CVector3& Reflect(const CVector3& v);

    // (x, y, z) times the upper-left 3 x 3 of m.
    CVector3& SetTransformNormal(const CVector3& v, const CMatrix& m);
    CVector3& TransformNormal(const CMatrix& m);
    // (x, y, z, 1) times m, keeping x, y, z (row 4 added, no division).
    CVector3& SetTransform(const CVector3& v, const CMatrix& m);
    CVector3& Transform(const CMatrix& m);
    // (x, y, z, 1) times m, x, y, z divided by w = x m14 + y m24 + z m34 + m44. A point
    // with w = 0 gives infinities, as in D3DX.
    CVector3& SetTransformCoord(const CVector3& v, const CMatrix& m);
    CVector3& TransformCoord(const CMatrix& m);

    CVector3& RotateX(int angle);                          // y' = y c - z s, z' = y s + z c
    CVector3& RotateY(int angle);                          // x' = x c + z s, z' = -x s + z c
    CVector3& RotateZ(int angle);                          // x' = x c - y s, y' = x s + y c
    CVector3& RotateAxis(int angle, const CVector3& axis); // by CMatrix::RotationAxis
    CVector3& RotateXYZ(int ax, int ay, int az);           // by CMatrix::RotationXYZ
    CVector3& Scale(float sx, float sy, float sz);
    CVector3& Translate(float dx, float dy, float dz);

    // Each binary operator writes its result into ONE static vector of its own and
    // returns that: the next call of the same operator overwrites the earlier result, so
    // (a + b) - (c + d) subtracts the second sum from itself. Copy a result out before
    // using the operator again. Main thread only.
    CVector3& operator+(const CVector3& v) const;
    CVector3& operator-(const CVector3& v) const;
    CVector3& operator*(const CMatrix& m) const; // SetTransform(this, m)

    CVector3& operator+=(const CVector3& v);
    CVector3& operator-=(const CVector3& v);
    CVector3& operator*=(const CMatrix& m); // Transform(m)

    float x;
    float y;
    float z;
};

static_assert(sizeof(CVector3) == sizeof(D3DXVECTOR3));
static_assert(std::is_standard_layout_v<CVector3>);
