// CMatrix: the engine's 4 x 4 float matrix.
#include "frame/matrix.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/math_table.h"

namespace {

constexpr std::size_t kMatrixBytes = 16 * sizeof(float);
constexpr std::uintptr_t kAlignment = 16;

// Rounds the address up to a multiple of 16. An address ending in 4 gives 16 - 4 = 12; an aligned
// one gives 16, which the outer remainder turns into 0. The offset is at most 15, and 15 + 64
// bytes still fit in the 80 of m_space.
float* FirstAlignedAddress(unsigned char* space) {
    const auto address = reinterpret_cast<std::uintptr_t>(space);
    const std::uintptr_t offset = (kAlignment - address % kAlignment) % kAlignment;
    return reinterpret_cast<float*>(space + offset);
}

} // namespace

CMatrix::CMatrix() : m_elements(FirstAlignedAddress(m_space)) {}

// The two objects may need different offsets into m_space, so the floats are copied from aligned
// block to aligned block; a bytewise copy of the object would leave m_elements pointing into the
// source.
CMatrix::CMatrix(const CMatrix& m) : m_elements(FirstAlignedAddress(m_space)) {
    std::memcpy(m_elements, m.m_elements, kMatrixBytes);
}

void CMatrix::CopyTo(float* out) const {
    std::memmove(out, m_elements, kMatrixBytes);
}

// memmove permits overlap, so source may point into this matrix; self-assignment relies on that.
void CMatrix::CopyFrom(const float* source) {
    std::memmove(m_elements, source, kMatrixBytes);
}

// Elements are stored row after row: Get(2, 3) reads index 1 * 4 + 2 = 6.
float CMatrix::Get(int row, int column) const {
    assert(row >= 1 && row <= 4 && column >= 1 && column <= 4);
    return m_elements[(row - 1) * 4 + (column - 1)];
}

void CMatrix::Set(int row, int column, float value) {
    assert(row >= 1 && row <= 4 && column >= 1 && column <= 4);
    m_elements[(row - 1) * 4 + (column - 1)] = value;
}

CMatrix& CMatrix::Identity() {
    D3DXMatrixIdentity(GetD3DXMatrix());
    return *this;
}

// D3DX accepts the same matrix as input and output, which is what lets Transpose, Inverse and
// Multiply pass *this here and in the setters below.
CMatrix& CMatrix::SetTranspose(const CMatrix& a) {
    D3DXMatrixTranspose(GetD3DXMatrix(), a.GetD3DXMatrix());
    return *this;
}

CMatrix& CMatrix::SetInverse(const CMatrix& a) {
    D3DXMatrixInverse(GetD3DXMatrix(), nullptr, a.GetD3DXMatrix());
    return *this;
}

// Each column is read into a local vector before anything is written, so a may be this matrix. A
// column (0, 3, 4) becomes (0, 0.6, 0.8).
CMatrix& CMatrix::SetNormalize(const CMatrix& a) {
    for (int c = 1; c <= 3; ++c) {
        CVector3 column(a.Get(1, c), a.Get(2, c), a.Get(3, c));
        column.Normalize();
        Set(1, c, column.x);
        Set(2, c, column.y);
        Set(3, c, column.z);
    }
    return *this;
}

// Each element depends on the same index of a and b alone, so either may be this matrix.
CMatrix& CMatrix::SetAdd(const CMatrix& a, const CMatrix& b) {
    for (int i = 0; i < 16; ++i) {
        m_elements[i] = a.m_elements[i] + b.m_elements[i];
    }
    return *this;
}

CMatrix& CMatrix::SetSubtract(const CMatrix& a, const CMatrix& b) {
    for (int i = 0; i < 16; ++i) {
        m_elements[i] = a.m_elements[i] - b.m_elements[i];
    }
    return *this;
}

CMatrix& CMatrix::SetMultiply(const CMatrix& a, const CMatrix& b) {
    D3DXMatrixMultiply(GetD3DXMatrix(), a.GetD3DXMatrix(), b.GetD3DXMatrix());
    return *this;
}

CMatrix& CMatrix::Transpose() {
    return SetTranspose(*this);
}

CMatrix& CMatrix::Inverse() {
    return SetInverse(*this);
}

CMatrix& CMatrix::Normalize() {
    return SetNormalize(*this);
}

CMatrix& CMatrix::Add(const CMatrix& a) {
    return SetAdd(*this, a);
}

CMatrix& CMatrix::Subtract(const CMatrix& a) {
    return SetSubtract(*this, a);
}

// Appends a to the current transform: a row vector passes through the old matrix first, then a.
// Multiplying a rotation by a translation therefore leaves the offset unrotated.
CMatrix& CMatrix::Multiply(const CMatrix& a) {
    return SetMultiply(*this, a);
}

CMatrix& CMatrix::operator=(const CMatrix& m) {
    CopyFrom(m.m_elements);
    return *this;
}

CMatrix& CMatrix::operator=(const D3DXMATRIX& m) {
    CopyFrom(&m.m[0][0]);
    return *this;
}

// At 0x4000, c is about 0 and s is 1, so the vector (0, 1, 0) picks out row 2 and becomes (0, 0,
// 1): y turns toward z.
CMatrix& CMatrix::RotationX(int angle) {
    const float c = FastCos(angle);
    const float s = FastSin(angle);
    *this = D3DXMATRIX{1, 0,  0, 0, //
                       0, c,  s, 0, //
                       0, -s, c, 0, //
                       0, 0,  0, 1};
    return *this;
}

// At 0x4000 the z axis turns to +x and the x axis to -z.
CMatrix& CMatrix::RotationY(int angle) {
    const float c = FastCos(angle);
    const float s = FastSin(angle);
    *this = D3DXMATRIX{c, 0, -s, 0, //
                       0, 1, 0,  0, //
                       s, 0, c,  0, //
                       0, 0, 0,  1};
    return *this;
}

CMatrix& CMatrix::RotationZ(int angle) {
    const float c = FastCos(angle);
    const float s = FastSin(angle);
    *this = D3DXMATRIX{c,  s, 0, 0, //
                       -s, c, 0, 0, //
                       0,  0, 1, 0, //
                       0,  0, 0, 1};
    return *this;
}

// About the z axis at 0x4000, row 1 is about (0, -1, 0), so x turns to -y where RotationZ turns it
// to +y. The zero test comes first because such an axis has no direction to normalise.
CMatrix& CMatrix::RotationAxis(int angle, const CVector3& axis) {
    if (axis.LengthSq() == 0.0f) {
        return Identity();
    }
    CVector3 n;
    n.SetNormalize(axis);
    const float x = n.x;
    const float y = n.y;
    const float z = n.z;
    const float c = FastCos(angle);
    const float s = FastSin(angle);
    const float d = 1.0f - c;
    // clang-format off
    *this = D3DXMATRIX{c + d * x * x, d * x * y - s * z, d * x * z + s * y, 0,
                       d * x * y + s * z, c + d * y * y, d * y * z - s * x, 0,
                       d * x * z - s * y, d * y * z + s * x, c + d * z * z, 0,
                       0, 0, 0, 1};
    // clang-format on
    return *this;
}

// RotationXYZ(0x4000, 0, 0) looks up 0x2000 and gets q of about (0.707, 0, 0, 0.707). Angles are
// not masked before halving: a full turn of 0x10000 gives about (0, 0, 0, -1), which still ends as
// the identity.
CMatrix& CMatrix::RotationXYZ(int ax, int ay, int az) {
    float sx, cx, sy, cy, sz, cz;
    FastSinCos(ax / 2, &sx, &cx);
    FastSinCos(ay / 2, &sy, &cy);
    FastSinCos(az / 2, &sz, &cz);
    const float q[4] = {
        sx * cy * cz - cx * sy * sz,
        cx * sy * cz + sx * cy * sz,
        cx * cy * sz - sx * sy * cz,
        cx * cy * cz + sx * sy * sz,
    };
    return RotationQuaternion(q);
}

// Every term is a product of two components, so q and -q give the same matrix. The length is not
// corrected here.
CMatrix& CMatrix::RotationQuaternion(const float* q) {
    const float x = q[0];
    const float y = q[1];
    const float z = q[2];
    const float w = q[3];
    // clang-format off
    *this = D3DXMATRIX{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0,
                       2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 0,
                       2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0,
                       0, 0, 0, 1};
    // clang-format on
    return *this;
}

// For a = (1, 0, 0) and b = (0, 1, 0) the axis is (0, 0, 1), c is 0 and s is 1, so row 1 is (0, 1,
// 0), which is b. Exactly opposite vectors have a zero cross product and c = -1, which leaves -1
// on the first three diagonal elements: a mirroring, not a half turn.
CMatrix& CMatrix::RotationFromTo(const CVector3& a, const CVector3& b) {
    const float lengths = a.Length() * b.Length();
    if (lengths == 0.0f) {
        return Identity();
    }
    CVector3 axis;
    axis.SetCross(a, b);
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    // A quotient rounded to just above 1 would make 1 - c * c negative and the square root below
    // NaN.
    const float c = std::fmax(-1.0f, std::fmin(1.0f, a.Dot(b) / lengths));
    const float s = std::sqrt(1.0f - c * c);
    const float d = 1.0f - c;
    // clang-format off
    *this = D3DXMATRIX{c + x * x * d, x * y * d + z * s, x * z * d - y * s, 0,
                       x * y * d - z * s, c + y * y * d, y * z * d + x * s, 0,
                       x * z * d + y * s, y * z * d - x * s, c + z * z * d, 0,
                       0, 0, 0, 1};
    // clang-format on
    return *this;
}

CMatrix& CMatrix::Scaling(float sx, float sy, float sz) {
    *this = D3DXMATRIX{sx, 0,  0,  0, //
                       0,  sy, 0,  0, //
                       0,  0,  sz, 0, //
                       0,  0,  0,  1};
    return *this;
}

CMatrix& CMatrix::Translation(float x, float y, float z) {
    *this = D3DXMATRIX{1, 0, 0, 0, //
                       0, 1, 0, 0, //
                       0, 0, 1, 0, //
                       x, y, z, 1};
    return *this;
}

// With near 1 and far 101, depth is 1.01 and shift is -1.01: z = 1 gives 0, and z = 101 gives 101,
// which the divide by w = 101 turns into 1. The planes must differ and sin(fov / 2) must not be 0.
CMatrix& CMatrix::PerspectiveFov(float fov, float zNear, float zFar, float aspect) {
    const float ys = std::cos(fov / 2) / std::sin(fov / 2);
    const float depth = zFar / (zFar - zNear);
    const float shift = -zNear * zFar / (zFar - zNear);
    *this = D3DXMATRIX{ys * aspect, 0,  0,     0, //
                       0,           ys, 0,     0, //
                       0,           0,  depth, 1, //
                       0,           0,  shift, 0};
    return *this;
}

// With near 0 and far 10, _33 is -0.2 and _43 is 1, so z = 0 gives 1 and z = 10 gives -1.
// Vertically, 0 to height maps to -1 to 1. Width, height and range are divisors and must not be 0.
CMatrix& CMatrix::Ortho(float width, float height, float zNear, float zFar) {
    const float range = zFar - zNear;
    *this = D3DXMATRIX{2 / width, 0,          0,
                       0, //
                       0,         2 / height, 0,
                       0, //
                       0,         0,          -2 / range,
                       0, //
                       1,         -1,         (zFar + zNear) / range,
                       1};
    return *this;
}
