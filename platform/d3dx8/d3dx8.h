// The D3DX 8 surface the engine calls, implemented on Linux.
//
// Only what the engine uses is declared here. Conventions of the maths: row vectors
// multiplied on the left of a matrix (v' = v * M), element _RC at row R and column C,
// translation in row 4, left-handed projections with depth 0..1. Every function takes
// its output first and returns it (or null on failure); outputs may alias inputs. The image
// file functions return HRESULTs.
#pragma once

#include <cstddef>

#include "d3d8/d3d8.h"

// ---------------------------------------------------------------------------------------
// Types

// A D3DVECTOR with constructors, so it goes wherever the device takes one.
struct D3DXVECTOR3 : D3DVECTOR {
    D3DXVECTOR3() = default; // leaves x, y, z undefined, as a plain struct would
    constexpr D3DXVECTOR3(float vx, float vy, float vz) : D3DVECTOR{vx, vy, vz} {}
};

// A D3DMATRIX (row by row: _11 _12 _13 _14 is row 1, m[r][c] is _(r+1)(c+1)) with
// constructors, so SetTransform takes it. 64 bytes, aligned to 4 like a float array;
// callers that want 16-byte alignment provide it themselves. The named elements and
// m[4][4] share the storage (GCC defines reading either).
struct D3DXMATRIX : D3DMATRIX {
    D3DXMATRIX() = default; // leaves the elements undefined, as a plain struct would
    constexpr D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22,
                         float m23, float m24, float m31, float m32, float m33, float m34,
                         float m41, float m42, float m43, float m44)
        : D3DMATRIX{{{m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43,
                      m44}}} {}
};

// A rotation as a unit quaternion: (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2).
struct D3DXQUATERNION {
    float x;
    float y;
    float z;
    float w;
};

// The plane a x + b y + c z + d = 0; (a, b, c) is its normal.
struct D3DXPLANE {
    float a;
    float b;
    float c;
    float d;
};

static_assert(sizeof(D3DXVECTOR3) == 12);
static_assert(sizeof(D3DXQUATERNION) == 16);
static_assert(sizeof(D3DXPLANE) == 16);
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
// Rotation by roll about z, then pitch about x, then yaw about y (radians, row vectors):
// Rz(roll) * Rx(pitch) * Ry(yaw), each turning +x toward +y, +y toward +z, +z toward +x.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
// Rotations about one axis (radians): RotationX turns +y toward +z (_22 c, _23 s, _32 -s,
// _33 c), RotationY turns +z toward +x (_11 c, _13 -s, _31 s, _33 c).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
// The rotation of a unit quaternion (q is not normalised first): row 1 is
// (1 - 2(y^2 + z^2), 2(xy + zw), 2(xz - yw)), and so on; the same turn as the axis
// rotation it was made from.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
// Left-handed projections onto depth 0 (near) .. 1 (far). Ortho: _11 2 / w, _22 2 / h,
// _33 1 / (far - near), _43 near / (near - far), _44 1. PerspectiveFov (fovY in radians,
// aspect = width / height): _22 = cot(fovY / 2), _11 = _22 / aspect, _33 = far / (far -
// near), _34 1, _43 -near * _33. Degenerate arguments (a zero size, equal planes, a zero
// aspect) give infinities or NaNs, as the formulas do.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float nearPlane,
                              float farPlane);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float nearPlane,
                                       float farPlane);

// ---------------------------------------------------------------------------------------
// Quaternions

// Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc (q2 is
// negated when the two are more than a half turn apart); nearly equal quaternions are
// interpolated linearly.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t);

// ---------------------------------------------------------------------------------------
// Vectors and planes

// v / |v|; a zero vector stays zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
// (x, y, z, 1) * m, then x, y, z divided by the resulting w (w = 0 gives infinities).
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (x, y, z, 0) * m: the upper-left 3 x 3 only, no translation.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// The plane through three points: normal = normalised (v2 - v1) x (v3 - v1), d = -normal . v1.
// Collinear points give the plane (0, 0, 0, 0).
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2,
                               const D3DXVECTOR3* v3);
// The plane scaled so that its normal (a, b, c) has length 1; a zero normal gives the
// plane (0, 0, 0, 0).
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* plane);
// Where the infinite line through v1 and v2 meets the plane; null (out unchanged) when the
// line is parallel to the plane (or v1 = v2). The point may lie outside the segment.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2);
// Whether the ray position + t direction, t >= 0, meets the box min..max (faces included).
// A box wholly behind the position (only negative t) is a miss; a position inside the box
// is a hit. A zero direction hits only when the position lies in the box.
BOOL D3DXBoxBoundProbe(const D3DXVECTOR3* min, const D3DXVECTOR3* max, const D3DXVECTOR3* position,
                       const D3DXVECTOR3* direction);

// ---------------------------------------------------------------------------------------
// Image files

// The colour table entry of palettised surfaces (never used: palettes are not supported).
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

using D3DXIMAGE_FILEFORMAT = DWORD;
inline constexpr D3DXIMAGE_FILEFORMAT D3DXIFF_BMP = 0;
inline constexpr D3DXIMAGE_FILEFORMAT D3DXIFF_JPG = 1;
inline constexpr D3DXIMAGE_FILEFORMAT D3DXIFF_TGA = 2;
inline constexpr D3DXIMAGE_FILEFORMAT D3DXIFF_PNG = 3;

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;     // 1
    UINT MipLevels; // 1
    // The file's own pixel layout: A8R8G8B8 with alpha, R8G8B8 without, X1R5G5B5 /
    // A1R5G5B5 for 16-bit files, P8 for palettes, L8 for grey.
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType; // D3DRTYPE_TEXTURE
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

inline constexpr HRESULT D3DXERR_INVALIDDATA = MakeD3DError(2905); // 0x88760B59

inline constexpr DWORD D3DX_DEFAULT = 0xFFFFFFFF;
inline constexpr DWORD D3DX_FILTER_NONE = 1; // no scaling: the overlap is copied, the rest is 0
inline constexpr DWORD D3DX_FILTER_POINT = 2;
inline constexpr DWORD D3DX_FILTER_LINEAR = 3; // every filter but NONE scales by nearest pixel
inline constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
inline constexpr DWORD D3DX_FILTER_BOX = 5;
inline constexpr DWORD D3DX_FILTER_DITHER = 0x80000; // accepted; loads never dither
inline constexpr DWORD kD3DXFilterKindMask = 0xFFFF; // the filter kind; the rest are flags

// PNG (libpng), JPEG (libjpeg), BMP (1, 4, 8 bits with palettes, RLE4, RLE8, 16, 24, 32
// bits and bit fields, either row order) and TGA (colour-mapped, true-colour and grey, raw
// or RLE, 8-32 bits, any origin). Files of more than kD3DXMaxImageSide pixels a side or
// kD3DXMaxImagePixels pixels are refused. Results: D3DERR_INVALIDCALL for null arguments,
// D3DERR_NOTFOUND for a file that cannot be read, D3DXERR_INVALIDDATA for anything else.
inline constexpr UINT kD3DXMaxImageSide = 16384;
inline constexpr UINT kD3DXMaxImagePixels = 1u << 25;

HRESULT D3DXGetImageInfoFromFileA(LPCSTR file, D3DXIMAGE_INFO* info);
// There are no resources on Linux: D3DERR_NOTFOUND always, info unchanged.
HRESULT D3DXGetImageInfoFromResourceA(HMODULE module, LPCSTR resource, D3DXIMAGE_INFO* info);

// Loads the file's rectangle `sourceRect` (null: the whole image) into `destRect` of the
// surface (null: the whole surface). Destination formats R8G8B8, A8R8G8B8, X8R8G8B8,
// R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4 and X4R4G4B4; channels narrow by truncation, 1-bit
// alpha is the top bit of alpha, X bits are set. A pixel equal to
// `colourKey` as A8R8G8B8 becomes 0x00000000 first (colour key 0: none). D3DX_FILTER_NONE
// copies without scaling (destination pixels beyond the source are 0); other filters
// scale by the nearest pixel. Palettes are ignored; `sourceInfo` may be null.
HRESULT D3DXLoadSurfaceFromFileA(IDirect3DSurface8* dest, const PALETTEENTRY* destPalette,
                                 const RECT* destRect, LPCSTR file, const RECT* sourceRect,
                                 DWORD filter, D3DCOLOR colourKey, D3DXIMAGE_INFO* sourceInfo);
// There are no resources on Linux: D3DERR_NOTFOUND always, nothing written.
HRESULT D3DXLoadSurfaceFromResourceA(IDirect3DSurface8* dest, const PALETTEENTRY* destPalette,
                                     const RECT* destRect, HMODULE module, LPCSTR resource,
                                     const RECT* sourceRect, DWORD filter, D3DCOLOR colourKey,
                                     D3DXIMAGE_INFO* sourceInfo);

// ---------------------------------------------------------------------------------------
// Textures

// A texture the device can make for the request: one level (mipLevels 0, 1 and D3DX_DEFAULT
// all give one; more are refused), each side rounded up to a power of two when the caps ask
// for it, cut to the caps' largest size, and square when the caps ask for that. The format
// is passed on as it is. Read the size made with GetLevelDesc(0). Results: D3DERR_INVALIDCALL
// for null arguments, a side of 0 or more levels; otherwise the device's CreateTexture.
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels,
                          DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

// ---------------------------------------------------------------------------------------
// Buffers and shader assembly

// A block of bytes handed out by D3DX, reference counted.
class ID3DXBuffer : public ID3D8Unknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;
};
using LPD3DXBUFFER = ID3DXBuffer*;

// Assembles vs.1.0 / vs.1.1 and ps.1.0-1.4 source text into the token stream that
// CreateVertexShader and CreatePixelShader take, checked as the device checks it.
// Comments are ';' and '//' to the end of the line and '/* */'; there is no preprocessor.
// Results: D3D_OK; D3DERR_INVALIDCALL for null source data; D3DXERR_INVALIDDATA when the
// text has errors, described one a line as "name(line): error: text" in `errors` (the file
// name for the file form, none for text); E_OUTOFMEMORY. Every output that is not null is
// set (null on failure); `flags` are ignored. The `def` constants of a vertex shader come
// back in `constants` as a declaration fragment (D3DVSD_CONST tokens, no end token), null
// when there are none; a pixel shader keeps its constants in its code.
HRESULT D3DXAssembleShader(LPCVOID source, UINT sourceLength, DWORD flags, LPD3DXBUFFER* constants,
                           LPD3DXBUFFER* code, LPD3DXBUFFER* errors);
// The same on a whole file; D3DERR_NOTFOUND when it cannot be read.
HRESULT D3DXAssembleShaderFromFileA(LPCSTR file, DWORD flags, LPD3DXBUFFER* constants,
                                    LPD3DXBUFFER* code, LPD3DXBUFFER* errors);
