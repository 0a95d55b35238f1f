// CMatrix: the engine's 4 x 4 float matrix in the conventions of D3DX.
//
// Row vectors multiply on the left (v' = v * M), element _RC sits at row R and column C,
// translation is in row 4. The 16 floats live at the first 16-byte-aligned address inside
// the object's own 80 bytes, so they can be handed to Direct3D and D3DX as a D3DXMATRIX
// in place, wherever the CMatrix lives (stack, heap, inside other objects). Copies move
// the 16 floats between the aligned blocks, never the pointer.
//
// Angles are engine angles (65536 to a full turn, 0x4000 a quarter turn) read from the
// sine table, so InitializeMathTable must have run; PerspectiveFov alone takes radians.
// Several rotation builders write the transpose of the D3DX layout; each says so.
#pragma once

#include "d3dx8/d3dx8.h"
#include "frame/vector3.h"

class CMatrix {
public:
    CMatrix(); // sets the storage pointer only: the elements are undefined
    CMatrix(const CMatrix& m);
    ~CMatrix() = default;

    D3DXMATRIX* GetD3DXMatrix() { return reinterpret_cast<D3DXMATRIX*>(m_elements); }
    const D3DXMATRIX* GetD3DXMatrix() const {
        return reinterpret_cast<const D3DXMATRIX*>(m_elements);
    }
    void CopyTo(float* out) const;      // 16 floats, row by row
    void CopyFrom(const float* source); // 16 floats, row by row

    // 1-based: row and column 1..4 (checked in debug builds only).
    float Get(int row, int column) const;
    void Set(int row, int column, float value);

    CMatrix& Identity();
    CMatrix& SetTranspose(const CMatrix& a);
    // this = inverse of a. A singular a leaves this unchanged; the failure is not reported.
    CMatrix& SetInverse(const CMatrix& a);
    // Each of columns 1..3 of a, taken as the vector (a(1,c), a(2,c), a(3,c)), normalised
    // into this(1..3, c); row 4 and column 4 of this stay as they were. A zero column
    // gives a zero column.
    CMatrix& SetNormalize(const CMatrix& a);
    CMatrix& SetAdd(const CMatrix& a, const CMatrix& b);
    CMatrix& SetSubtract(const CMatrix& a, const CMatrix& b);
    CMatrix& SetMultiply(const CMatrix& a, const CMatrix& b); // a x b: a applies first
    CMatrix& Transpose();
    CMatrix& Inverse(); // unchanged when singular
    CMatrix& Normalize();
    CMatrix& Add(const CMatrix& a);
    CMatrix& Subtract(const CMatrix& a);
    CMatrix& Multiply(const CMatrix& a); // this = this x a

    CMatrix& operator=(const CMatrix& m);
    CMatrix& operator=(const D3DXMATRIX& m);
    CMatrix& operator+=(const CMatrix& m) { return Add(m); }
    CMatrix& operator-=(const CMatrix& m) { return Subtract(m); }
    CMatrix& operator*=(const CMatrix& m) { return Multiply(m); }

    // Builders: each overwrites all 16 elements. c and s are the cosine and sine of the
    // angle.
    CMatrix& RotationX(int angle); // D3DX layout: _22 c, _23 s, _32 -s, _33 c
    CMatrix& RotationY(int angle); // D3DX layout: _11 c, _13 -s, _31 s, _33 c
    CMatrix& RotationZ(int angle); // D3DX layout: _11 c, _12 s, _21 -s, _22 c
    // The TRANSPOSE of the D3DX axis rotation: about the X axis it turns the opposite way
    // to RotationX. The axis is normalised first; a zero axis gives the identity.
    CMatrix& RotationAxis(int angle, const CVector3& axis);
    // Each angle halved by integer division (toward zero: 16385 uses 8192), a quaternion
    // built from the halves, written as RotationQuaternion does. Equals the transpose of
    // RotationX(ax) x RotationY(ay) x RotationZ(az) for even angles.
    CMatrix& RotationXYZ(int ax, int ay, int az);
    // From four floats x, y, z, w (a unit quaternion): the TRANSPOSE of the D3DX form.
    CMatrix& RotationQuaternion(const float* q);
    // The D3DX axis-rotation layout (not that of RotationAxis) about the axis a x b, which
    // is NOT normalised, with c = cos of the angle between a and b and s = sqrt(1 - c^2):
    // a rotation taking a to b only for perpendicular unit vectors; other pairs also scale
    // and shear. c is clamped to [-1, 1] against rounding; a zero a or b gives the identity.
    CMatrix& RotationFromTo(const CVector3& a, const CVector3& b);
    CMatrix& Scaling(float sx, float sy, float sz);
    CMatrix& Translation(float x, float y, float z);
    // Left-handed perspective, fov in radians: _11 = cot(fov / 2) x aspect (height / width
    // gives an undistorted picture), _22 = cot(fov / 2), _33 = far / (far - near), _34 1,
    // _43 = -near far / (far - near), _44 0. Depth near maps to 0 and far to 1.
    CMatrix& PerspectiveFov(float fov, float zNear, float zFar, float aspect);
    // _11 2 / width, _22 2 / height, _33 -2 / (far - near), _41 1, _42 -1,
    // _43 (far + near) / (far - near), _44 1. Unusual: x spans -width..0 and depth maps
    // near to +1 and far to -1. Nothing in the engine calls it (the camera uses D3DX's
    // orthographic matrix); kept as it always was.
    CMatrix& Ortho(float width, float height, float zNear, float zFar);

private:
    static constexpr int kSpaceBytes = 80; // 64 bytes of floats plus room to align them

    unsigned char m_space[kSpaceBytes];
    float* m_elements; // first 16-byte-aligned address inside m_space
};
