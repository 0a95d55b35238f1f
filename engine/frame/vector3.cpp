// CVector3: the engine's three-float vector.
#include "frame/vector3.h"

#include <cmath>

#include "frame/math_table.h"
#include "frame/matrix.h"

CVector3& CVector3::operator=(const D3DXVECTOR3& v) {
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
}

float CVector3::LengthSq() const {
    return x * x + y * y + z * z;
}

float CVector3::Length() const {
    return std::sqrt(LengthSq());
}

float CVector3::Dot(const CVector3& v) const {
    return x * v.x + y * v.y + z * v.z;
}

// v may be this object, since length and k are fixed before the first write. (3, 0, 4) has length
// 5, so k is 0.2 and the result is (0.6, 0, 0.8).
CVector3& CVector3::SetNormalize(const CVector3& v) {
    const float length = v.Length();
    if (length == 0.0f) {
        x = y = z = 0.0f;
        return *this;
    }
    const float k = 1.0f / length;
    x = v.x * k;
    y = v.y * k;
    z = v.z * k;
    return *this;
}

CVector3& CVector3::Normalize() {
    return SetNormalize(*this);
}

// The order of the operands matters: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1), and swapping them
// negates it.
CVector3& CVector3::SetCross(const CVector3& a, const CVector3& b) {
    const CVector3 u = a; // this may be a or b
    const CVector3 v = b;
    x = u.y * v.z - u.z * v.y;
    y = u.z * v.x - u.x * v.z;
    z = u.x * v.y - u.y * v.x;
    return *this;
}

CVector3& CVector3::Cross(const CVector3& v) {
    return SetCross(*this, v);
}

CVector3& CVector3::SetReflect(const CVector3& v, const CVector3& n) {
    const CVector3 u = v; // this may be v or n
    const CVector3 normal = n;
    // k is twice the distance along the normal, which holds only for an n of length 1. For v = (1,
    // -1, 0) and n = (0, 1, 0), k is -2 and the result is (1, 1, 0).
    const float k = 2 * u.Dot(normal);
    x = u.x - k * normal.x;
    y = u.y - k * normal.y;
    z = u.z - k * normal.z;
    return *this;
}

CVector3& CVector3::Reflect(const CVector3& v) {
    // The object supplies the normal and then receives the result, so the normal is lost.
    return SetReflect(v, *this);
}

// Get takes row, then column, counted from 1. Row 4 is left out, so a translation in m does not
// move a direction.
CVector3& CVector3::SetTransformNormal(const CVector3& v, const CMatrix& m) {
    const CVector3 u = v;
    x = u.x * m.Get(1, 1) + u.y * m.Get(2, 1) + u.z * m.Get(3, 1);
    y = u.x * m.Get(1, 2) + u.y * m.Get(2, 2) + u.z * m.Get(3, 2);
    z = u.x * m.Get(1, 3) + u.y * m.Get(2, 3) + u.z * m.Get(3, 3);
    return *this;
}

CVector3& CVector3::TransformNormal(const CMatrix& m) {
    return SetTransformNormal(*this, m);
}

CVector3& CVector3::SetTransform(const CVector3& v, const CMatrix& m) {
    const CVector3 u = v;
    x = u.x * m.Get(1, 1) + u.y * m.Get(2, 1) + u.z * m.Get(3, 1) + m.Get(4, 1);
    y = u.x * m.Get(1, 2) + u.y * m.Get(2, 2) + u.z * m.Get(3, 2) + m.Get(4, 2);
    z = u.x * m.Get(1, 3) + u.y * m.Get(2, 3) + u.z * m.Get(3, 3) + m.Get(4, 3);
    return *this;
}

CVector3& CVector3::Transform(const CMatrix& m) {
    return SetTransform(*this, m);
}

CVector3& CVector3::SetTransformCoord(const CVector3& v, const CMatrix& m) {
    // Both w and SetTransform read this copy, so v may be this object although SetTransform
    // overwrites it before the divisions.
    const CVector3 u = v;
    const float w = u.x * m.Get(1, 4) + u.y * m.Get(2, 4) + u.z * m.Get(3, 4) + m.Get(4, 4);
    SetTransform(u, m);
    x /= w;
    y /= w;
    z /= w;
    return *this;
}

CVector3& CVector3::TransformCoord(const CMatrix& m) {
    return SetTransformCoord(*this, m);
}

// The old y and z are saved because the second assignment still needs the y that the first one
// replaces. A quarter turn (16384) takes +y to +z.
CVector3& CVector3::RotateX(int angle) {
    const float c = FastCos(angle);
    const float s = FastSin(angle);
    const float oy = y;
    const float oz = z;
    y = oy * c - oz * s;
    z = oy * s + oz * c;
    return *this;
}

// The sine signs are the reverse of those in RotateX and RotateZ: a quarter turn takes +z to +x,
// and +x to -z.
CVector3& CVector3::RotateY(int angle) {
    const float c = FastCos(angle);
    const float s = FastSin(angle);
    const float ox = x;
    const float oz = z;
    x = ox * c + oz * s;
    z = -ox * s + oz * c;
    return *this;
}

CVector3& CVector3::RotateZ(int angle) {
    const float c = FastCos(angle);
    const float s = FastSin(angle);
    const float ox = x;
    const float oy = y;
    x = ox * c - oy * s;
    y = ox * s + oy * c;
    return *this;
}

CVector3& CVector3::RotateAxis(int angle, const CVector3& axis) {
    CMatrix m;
    m.RotationAxis(angle, axis);
    // Only the upper-left 3 x 3 of the matrix is applied, so the rotation is about the origin.
    return TransformNormal(m);
}

CVector3& CVector3::RotateXYZ(int ax, int ay, int az) {
    CMatrix m;
    m.RotationXYZ(ax, ay, az);
    return TransformNormal(m);
}

CVector3& CVector3::Scale(float sx, float sy, float sz) {
    x *= sx;
    y *= sy;
    z *= sz;
    return *this;
}

CVector3& CVector3::Translate(float dx, float dy, float dz) {
    x += dx;
    y += dy;
    z += dz;
    return *this;
}

CVector3& CVector3::operator+(const CVector3& v) const {
    static CVector3 sum;
    // The sum is complete before it is stored, so an operand may be the static itself: a + b + c
    // works.
    sum = CVector3(x + v.x, y + v.y, z + v.z);
    return sum;
}

CVector3& CVector3::operator-(const CVector3& v) const {
    static CVector3 difference;
    difference = CVector3(x - v.x, y - v.y, z - v.z);
    return difference;
}

CVector3& CVector3::operator*(const CMatrix& m) const {
    static CVector3 product;
    // SetTransform copies its input first, so v * m1 * m2 works even though the second call reads
    // and writes the same static.
    return product.SetTransform(*this, m);
}

CVector3& CVector3::operator+=(const CVector3& v) {
    return Translate(v.x, v.y, v.z);
}

CVector3& CVector3::operator-=(const CVector3& v) {
    // The components are passed by value, so a -= a gives zero.
    return Translate(-v.x, -v.y, -v.z);
}

CVector3& CVector3::operator*=(const CMatrix& m) {
    return Transform(m);
}
