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
        : D3DMATRIX{
              {{m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44}}} {}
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

// ---------------------------------------------------------------------------------------
// Meshes
//
// A mesh is a triangle list: its vertices (in a flexible vertex format with an XYZ or
// XYZB1-XYZB5 position) and indices live in the device's vertex and index buffers, made
// with the device the mesh was made for, in the pools its options name; one attribute id
// a face lives in memory. Front faces are wound clockwise. Only the X-file loader below
// makes meshes; the engine then clones, sorts, reads and draws them.

inline constexpr HRESULT D3DXERR_INVALIDMESH = MakeD3DError(2901);       // 0x88760B55
inline constexpr HRESULT D3DXERR_TOOMANYINFLUENCES = MakeD3DError(2904); // 0x88760B58

// Mesh options: 16-bit indices (at most 65535 vertices) unless D3DXMESH_32BIT; each buffer
// in D3DPOOL_DEFAULT unless its SYSTEMMEM or MANAGED bit is set (not both). Other bits are
// refused.
inline constexpr DWORD D3DXMESH_32BIT = 0x001;
inline constexpr DWORD D3DXMESH_VB_SYSTEMMEM = 0x010;
inline constexpr DWORD D3DXMESH_VB_MANAGED = 0x020;
inline constexpr DWORD D3DXMESH_IB_SYSTEMMEM = 0x100;
inline constexpr DWORD D3DXMESH_IB_MANAGED = 0x200;
inline constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
inline constexpr DWORD D3DXMESH_MANAGED = 0x220;

// Optimize: faces sorted by attribute id (stable), with an attribute table. The only
// optimisation there is; vertices keep their order.
inline constexpr DWORD D3DXMESHOPT_ATTRSORT = 0x02000000;

// The faces FaceStart .. FaceStart + FaceCount - 1 of one attribute id, using the vertices
// VertexStart .. VertexStart + VertexCount - 1.
struct D3DXATTRIBUTERANGE {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
};

// A material of an X file. The name points into the buffer that holds the record (null
// when the material has no texture); the name is the file's as it stands.
struct D3DXMATERIAL {
    D3DMATERIAL8 MatD3D;
    LPSTR pTextureFilename;
};

// One draw of an indexed blended mesh: its faces and vertices (as in D3DXATTRIBUTERANGE)
// and the bone of each palette entry (BoneId[j], 0xFFFFFFFF for an unused entry; as many
// entries as the palette has). AttribId is the material of all its faces. BoneId points
// into the buffer that holds the record.
struct D3DXBONECOMBINATION {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
    DWORD* BoneId;
};

class ID3DXMesh;

class ID3DXBaseMesh : public ID3D8Unknown {
public:
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetFVF() = 0;
    virtual DWORD GetOptions() = 0;
    // The device's buffers, with a reference added.
    virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer8** buffer) = 0;
    virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer8** buffer) = 0;
    // The whole buffer, through the device buffer's Lock (flags as there).
    virtual HRESULT LockVertexBuffer(DWORD flags, BYTE** data) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD flags, BYTE** data) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;
    // The attribute table that Optimize made (none before; the converted mesh of a skin
    // mesh has one range a bone combination). With a null table, *size receives the number
    // of ranges; else *size is the table's capacity in ranges on entry, at most that many
    // are copied, and *size receives the number of ranges.
    virtual HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) = 0;
    // A copy in another vertex format and options, on `device`, with the same faces,
    // attribute ids and table. Parts both formats have are copied (blend weights one by one,
    // bone index bytes when both have them, texture sets coordinate by coordinate); parts
    // only the new format has are 0, but a new diffuse colour is 0xFFFFFFFF.
    virtual HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device,
                                 ID3DXMesh** clone) = 0;
    // Draws the faces of one attribute id with the mesh's FVF on stream 0: by the attribute
    // table when there is one, else by runs of the attribute buffer.
    virtual HRESULT DrawSubset(DWORD attribId) = 0;

protected:
    ~ID3DXBaseMesh() = default;
};

class ID3DXMesh : public ID3DXBaseMesh {
public:
    // One attribute id a face. Writing it later leaves the attribute table as it is.
    virtual HRESULT LockAttributeBuffer(DWORD flags, DWORD** data) = 0;
    virtual HRESULT UnlockAttributeBuffer() = 0;
    // A new mesh made by the D3DXMESHOPT_ flags in `flags`, with the mesh options in its
    // low 24 bits. Optional outputs: the new faces' neighbours (adjacencyOut, 3 a face:
    // adjacencyIn's renumbered, or found by shared indices when adjacencyIn is null), the
    // old face of each new face (faceRemap) and the old vertex of each new vertex
    // (vertexRemap, a buffer of DWORDs).
    virtual HRESULT Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut,
                             DWORD* faceRemap, ID3DXBuffer** vertexRemap,
                             ID3DXMesh** optimised) = 0;

protected:
    ~ID3DXMesh() = default;
};
using LPD3DXBASEMESH = ID3DXBaseMesh*;
using LPD3DXMESH = ID3DXMesh*;

// A mesh with bones: each bone has a name and a list of influences (vertex of the original
// mesh, weight).
class ID3DXSkinMesh : public ID3D8Unknown {
public:
    virtual DWORD GetNumBones() = 0;
    virtual LPCSTR GetBoneName(DWORD bone) = 0; // null for no such bone
    virtual DWORD GetNumBoneInfluences(DWORD bone) = 0;
    // Fills GetNumBoneInfluences(bone) vertices and weights.
    virtual HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) = 0;
    // The most bones that act on one vertex, and on the three vertices of one face.
    virtual HRESULT GetMaxVertexInfluences(DWORD* influences) = 0;
    virtual HRESULT GetMaxFaceInfluences(DWORD* influences) = 0;
    // The mesh without skinning, with a reference added.
    virtual HRESULT GetOriginalMesh(ID3DXMesh** mesh) = 0;
    // A mesh for drawing with a palette of `paletteSize` bone matrices (1-256): vertex
    // format XYZB3 | LASTBETA_UBYTE4 with the original's other parts; each vertex keeps its
    // three heaviest influences with weights scaled to a sum of 1 (weights 0 and 1 stored,
    // the third implied) and the palette entries of their bones in index bytes 0-2 (a vertex
    // without influences follows bone 0 alone). Faces are grouped by material, and a group
    // is cut into bone combinations whose faces need at most `paletteSize` bones; each
    // combination has vertices of its own. The attribute id of a face is its combination.
    // Optional outputs as Optimize's. D3DXERR_TOOMANYINFLUENCES when one face needs more
    // bones than the palette holds.
    virtual HRESULT ConvertToIndexedBlendedMesh(DWORD options, const DWORD* adjacencyIn,
                                                DWORD paletteSize, DWORD* adjacencyOut,
                                                DWORD* faceRemap, ID3DXBuffer** vertexRemap,
                                                DWORD* combinationCount, ID3DXBuffer** combinations,
                                                ID3DXMesh** mesh) = 0;

protected:
    ~ID3DXSkinMesh() = default;
};
using LPD3DXSKINMESH = ID3DXSkinMesh*;

// Vertex normals of a mesh whose format has one: the sum of the normals of the faces at
// each vertex, each weighted by the face's angle at that vertex, normalised. With
// adjacency (3 a face), vertices at the same corner of neighbouring faces are one point
// and share one normal. A vertex of no face (or only of degenerate faces) gets (0, 0, 0).
HRESULT D3DXComputeNormals(ID3DXBaseMesh* mesh, const DWORD* adjacency);

class IDirectXFileData;

// A mesh from an X-file Mesh data object with its MeshNormals, MeshTextureCoords,
// MeshVertexColors, MeshMaterialList (with Material and TextureFilename, by value or by
// reference), XSkinMeshHeader, SkinWeights and VertexDuplicationIndices children; other
// children are skipped. Faces of more than three corners become fans. A vertex whose faces
// give it different normals is split (the copies come after the file's vertices and share
// its influences). The vertex format is XYZ with NORMAL, DIFFUSE and TEX1 as the file
// gives them (a vertex without a colour is 0xFFFFFFFF). Outputs (each optional but the
// mesh, null when empty): face neighbours (3 DWORDs a face, 0xFFFFFFFF for none), the
// materials (D3DXMATERIAL; Diffuse is the file's face colour, Specular and Emissive its
// colours with alpha 1, Ambient 0) and their count, the bone names (one char* a bone, the
// texts in the same buffer) and the bones' offset matrices (D3DXMATRIX a bone).
// Everything in the data is checked: D3DXERR_INVALIDDATA for counts, indices, sizes or
// children that do not agree; D3DERR_INVALIDCALL for null arguments or bad options.
HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* meshData, DWORD options, IDirect3DDevice8* device,
                                ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                                DWORD* materialCount, ID3DXBuffer** boneNames,
                                ID3DXBuffer** boneTransforms, ID3DXSkinMesh** mesh);
