// The built-in vertex shaders of the meshes: the vs.1.1 pieces that a VertexShaderDesc
// chooses (one transform, colour, texture and fog piece, joined in that order) and the
// stream-0 declaration of each transform kind.
//
// Header-only and free of engine state, so that the device's own tests assemble and run the
// very texts the engine composes. Section titles are ';' comment lines.
//
// Registers after the transform piece: r0 the position (w = 1), r2 the normal, r1 the clip
// position. Constants (set by the caller): c0.x 0.5, c0.xy the scale of projected or
// reflected x and y into -0.5..0.5, c0.z 1.0, c0.w the bone-index scale; c1.xy texture
// offset, c1.zw fog scale and offset; c2.xyz eye, c2.w added to every N.L; c3-c6 light
// directions (c4 the hemisphere axis); c7-c10 light colours (c7 upper, c8 lower hemisphere
// colour); c11 diffuse; c12.x stealth push, c12.y push along the normal, c12.z morph weight;
// c13-c15 fog distance rows; c16-c19 a world or light matrix; c20-c23 the full transform;
// from c26 three registers a bone.
#pragma once

#include <cstddef>
#include <cstring>

#include "d3d8/d3d8.h"

inline constexpr DWORD kShaderTransformKinds[] = {1, 2, 4, 8};
inline constexpr DWORD kShaderColorKinds[] = {0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};
inline constexpr DWORD kShaderTextureKinds[] = {0x10000,   0x20000,   0x40000,  0x80000,
                                                0x100000,  0x200000,  0x400000, 0x800000,
                                                0x1000000, 0x2000000, 0x4000000};
inline constexpr DWORD kShaderFogKinds[] = {0x10000000, 0x20000000, 0x40000000};

// ---------------------------------------------------------------------------------------
// Declarations, by transform kind (stream 0; 36, 60, 52 and 76 bytes a vertex).

inline constexpr DWORD kRigidDeclaration[] = {D3DVSD_STREAM(0),
                                              D3DVSD_REG(0, D3DVSDT_FLOAT3),   // position
                                              D3DVSD_REG(1, D3DVSDT_FLOAT3),   // normal
                                              D3DVSD_REG(6, D3DVSDT_D3DCOLOR), // diffuse
                                              D3DVSD_REG(7, D3DVSDT_FLOAT2),   // texture coordinate
                                              D3DVSD_END()};
inline constexpr DWORD kMorphDeclaration[] = {D3DVSD_STREAM(0),
                                              D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                              D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                              D3DVSD_REG(2, D3DVSDT_FLOAT3), // second position
                                              D3DVSD_REG(3, D3DVSDT_FLOAT3), // second normal
                                              D3DVSD_REG(6, D3DVSDT_D3DCOLOR),
                                              D3DVSD_REG(7, D3DVSDT_FLOAT2),
                                              D3DVSD_END()};
inline constexpr DWORD kSkinDeclaration[] = {D3DVSD_STREAM(0),
                                             D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                             D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                             D3DVSD_REG(4, D3DVSDT_FLOAT3),   // blend weights
                                             D3DVSD_REG(5, D3DVSDT_D3DCOLOR), // bone indices
                                             D3DVSD_REG(6, D3DVSDT_D3DCOLOR),
                                             D3DVSD_REG(7, D3DVSDT_FLOAT2),
                                             D3DVSD_END()};
inline constexpr DWORD kMorphSkinDeclaration[] = {D3DVSD_STREAM(0),
                                                  D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                                  D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                                  D3DVSD_REG(2, D3DVSDT_FLOAT3),
                                                  D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                                  D3DVSD_REG(4, D3DVSDT_FLOAT3),
                                                  D3DVSD_REG(5, D3DVSDT_D3DCOLOR),
                                                  D3DVSD_REG(6, D3DVSDT_D3DCOLOR),
                                                  D3DVSD_REG(7, D3DVSDT_FLOAT2),
                                                  D3DVSD_END()};

// The declaration of a transform kind; null for a value outside the table.
inline const DWORD* ShaderDeclaration(DWORD transformKind) {
    switch (transformKind) {
    case 1:
        return kRigidDeclaration;
    case 2:
        return kMorphDeclaration;
    case 4:
        return kSkinDeclaration;
    case 8:
        return kMorphSkinDeclaration;
    default:
        return nullptr;
    }
}

// The vertex size of a transform kind's declaration; 0 for a value outside the table.
inline constexpr unsigned ShaderVertexSize(DWORD transformKind) {
    switch (transformKind) {
    case 1:
        return 36;
    case 2:
        return 60;
    case 4:
        return 52;
    case 8:
        return 76;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------
// The pieces.

namespace shader_pieces {

inline constexpr const char* kRigidTransform = "vs.1.1\n"
                                               "; 座標変換\n"
                                               "mov r2, v1\n"
                                               "mad r0, r2, c[12].yyyw, v0\n"
                                               "m4x4 r1, r0, c[20]\n"
                                               "mov oPos, r1\n";

inline constexpr const char* kMorphTransform = "vs.1.1\n"
                                               "; モーフィング\n"
                                               "mov r0.xyzw, v2.xyzw\n"
                                               "sub r0.xyzw, r0.xyzw, v0.xyzw\n"
                                               "mad r0.xyzw, r0.xyzw, c[12].zzzz, v0.xyzw\n"
                                               "mov r2.xyzw, v3.xyzw\n"
                                               "sub r2.xyzw, r2.xyzw, v1.xyzw\n"
                                               "mad r2.xyzw, r2.xyzw, c[12].zzzz, v1.xyzw\n"
                                               "; 座標変換\n"
                                               "mad r0, r2, c[12].yyyw, r0\n"
                                               "m4x4 r1, r0, c[20]\n"
                                               "mov oPos, r1\n";

// Three bones: indices from v5's D3DCOLOR bytes scaled by c0.w into a0.x, weights in v4.
inline constexpr const char* kSkinTransform = "vs.1.1\n"
                                              "; Geforce3 対策\n"
                                              "mul r3.xyzw, v5.zyxw, c[0].wwww\n"
                                              "; ボーン１\n"
                                              "mov a0.x, r3.x\n"
                                              "m4x3 r4, v0, c[a0.x + 26]\n"
                                              "m3x3 r5, v1, c[a0.x + 26]\n"
                                              "mul r0.xyz, r4.xyz, v4.xxx\n"
                                              "mul r2.xyz, r5.xyz, v4.xxx\n"
                                              "; ボーン２\n"
                                              "mov a0.x, r3.y\n"
                                              "m4x3 r4, v0, c[a0.x + 26]\n"
                                              "m3x3 r5, v1, c[a0.x + 26]\n"
                                              "mad r0.xyz, r4.xyz, v4.yyy, r0.xyz\n"
                                              "mad r2.xyz, r5.xyz, v4.yyy, r2.xyz\n"
                                              "; ボーン３\n"
                                              "mov a0.x, r3.z\n"
                                              "m4x3 r4, v0, c[a0.x + 26]\n"
                                              "m3x3 r5, v1, c[a0.x + 26]\n"
                                              "mad r0.xyz, r4.xyz, v4.zzz, r0.xyz\n"
                                              "mad r2.xyz, r5.xyz, v4.zzz, r2.xyz\n"
                                              "; w = 1.0 に\n"
                                              "mov r0.w, c[0].z\n"
                                              "mov r2.w, c[0].z\n"
                                              "; 座標変換\n"
                                              "mad r0, r2, c[12].yyyw, r0\n"
                                              "m4x4 r1, r0, c[20]\n"
                                              "mov oPos, r1\n";

// The morph into r6 and r7, then the bones of the skin piece read from them.
inline constexpr const char* kMorphSkinTransform = "vs.1.1\n"
                                                   "; モーフィング\n"
                                                   "mov r6.xyzw, v2.xyzw\n"
                                                   "sub r6.xyzw, r6.xyzw, v0.xyzw\n"
                                                   "mad r6.xyzw, r6.xyzw, c[12].zzzz, v0.xyzw\n"
                                                   "mov r7.xyzw, v3.xyzw\n"
                                                   "sub r7.xyzw, r7.xyzw, v1.xyzw\n"
                                                   "mad r7.xyzw, r7.xyzw, c[12].zzzz, v1.xyzw\n"
                                                   "; Geforce3 対策\n"
                                                   "mul r3.xyzw, v5.zyxw, c[0].wwww\n"
                                                   "; ボーン１\n"
                                                   "mov a0.x, r3.x\n"
                                                   "m4x3 r4, r6, c[a0.x + 26]\n"
                                                   "m3x3 r5, r7, c[a0.x + 26]\n"
                                                   "mul r0.xyz, r4.xyz, v4.xxx\n"
                                                   "mul r2.xyz, r5.xyz, v4.xxx\n"
                                                   "; ボーン２\n"
                                                   "mov a0.x, r3.y\n"
                                                   "m4x3 r4, r6, c[a0.x + 26]\n"
                                                   "m3x3 r5, r7, c[a0.x + 26]\n"
                                                   "mad r0.xyz, r4.xyz, v4.yyy, r0.xyz\n"
                                                   "mad r2.xyz, r5.xyz, v4.yyy, r2.xyz\n"
                                                   "; ボーン３\n"
                                                   "mov a0.x, r3.z\n"
                                                   "m4x3 r4, r6, c[a0.x + 26]\n"
                                                   "m3x3 r5, r7, c[a0.x + 26]\n"
                                                   "mad r0.xyz, r4.xyz, v4.zzz, r0.xyz\n"
                                                   "mad r2.xyz, r5.xyz, v4.zzz, r2.xyz\n"
                                                   "; w = 1.0 に\n"
                                                   "mov r0.w, c[0].z\n"
                                                   "mov r2.w, c[0].z\n"
                                                   "; 座標変換\n"
                                                   "mad r0, r2, c[12].yyyw, r0\n"
                                                   "m4x4 r1, r0, c[20]\n"
                                                   "mov oPos, r1\n";

inline constexpr const char* kUnlitColor = "; ライト無し\n"
                                           "mov oD0.rgba, c[0].zzzz\n";
inline constexpr const char* kVertexColor = "; 頂点カラー\n"
                                            "mov oD0.rgba, v6.rgba\n";
inline constexpr const char* kDiffuseColor = "; ディフューズ\n"
                                             "mov oD0.rgba, c[11].rgba\n";
// Four directional lights: (N.L + c2.w) times each colour, summed, times the diffuse,
// held at 1.
inline constexpr const char* kLightColor = "; ライト\n"
                                           "dp3 r3.x, r2.xyz, c[3].xyz\n"
                                           "dp3 r3.y, r2.xyz, c[4].xyz\n"
                                           "dp3 r3.z, r2.xyz, c[5].xyz\n"
                                           "dp3 r3.w, r2.xyz, c[6].xyz\n"
                                           "add r3.xyzw, r3.xyzw, c[2].wwww\n"
                                           "mul r4.rgb, r3.xxx, c[7].rgb\n"
                                           "mad r4.rgb, r3.yyy, c[8].rgb, r4.rgb\n"
                                           "mad r4.rgb, r3.zzz, c[9].rgb, r4.rgb\n"
                                           "mad r4.rgb, r3.www, c[10].rgb, r4.rgb\n"
                                           "mov r4.a, c[0].z\n"
                                           "mul r4.rgba, r4.rgba, c[11].rgba\n"
                                           "min oD0.rgba, r4.rgba, c[0].zzzz\n";
// One directional light times a hemisphere blend of the lower and upper colours.
inline constexpr const char* kHemisphereColor = "; 平行光源\n"
                                                "dp3 r3.x, r2.xyz, c[3].xyz\n"
                                                "add r3.x, r3.x, c[2].w\n"
                                                "mul r6.rgb, r3.xxx, c[7].rgb\n"
                                                "; 半球ライティング\n"
                                                "dp3 r3.x, r2.xyz, c[4].xyz\n"
                                                "mov r4.x, c[0].x\n"
                                                "mad r3.x, r3.x, r4.x, r4.x\n"
                                                "mov r5.rgb, c[8].rgb\n"
                                                "sub r5.rgb, c[7].rgb, r5.rgb\n"
                                                "mad r7.rgb, r5.rgb, r3.xxx, c[8].rgb\n"
                                                "; 計算結果の合成\n"
                                                "mul r9.rgb, r6.rgb, r7.rgb\n"
                                                "min r9.rgb, r9.rgb, c[0].zzz\n"
                                                "mov r9.a, c[0].z\n"
                                                "mul oD0.rgba, r9.rgba, c[11].rgba\n";
// The depth z / w as grey (no title).
inline constexpr const char* kDepthColor = "rcp r4.x, r1.w\n"
                                           "mul r4.x, r1.z, r4.x\n"
                                           "mov oD0.rgb, r4.xxx\n"
                                           "mov oD0.a, c[0].z\n";

// The texture effects. Each writes one stage: '#' in the last line is the stage digit.
struct TextureEffect {
    const char* lines;
    const char* output;
};

inline constexpr TextureEffect kPlainTexture = {"", "add oT#.xy, v7.xy, c[1].xy\n"};
inline constexpr TextureEffect kToon = {"; トゥーンシェード\n"
                                        "dp3 r11.w, r2.xyz, c[3].xyz\n"
                                        "add r11.w, r11.w, c[0].z\n",
                                        "mul oT#.xy, r11.w, c[0].x\n"};
inline constexpr TextureEffect kReflection = {"; リフレクションマップ\n"
                                              "m4x4 r8, r0, c[16]\n"
                                              "m3x3 r9, r2, c[16]\n"
                                              "sub r10.xyz, c[2].xyz, r8.xyz\n"
                                              "dp3 r10.w, r10.xyz, r10.xyz\n"
                                              "rsq r10.w, r10.w\n"
                                              "mul r10.xyz, r10.xyz, r10.w\n"
                                              "dp3 r9.w, r10, r9\n"
                                              "add r9.w, r9.w, r9.w\n"
                                              "mad r11.xyz, r9.www, r9.xyz, -r10.xyz\n"
                                              "mul r11.xy, r11.xy, c[0].xy\n",
                                              "add oT#.xy, r11.xy, c[0].xx\n"};
inline constexpr TextureEffect kStealth = {"; ステルス\n"
                                           "rcp r11.w, r1.w\n"
                                           "mul r11.xy, r1.xy, r11.w\n"
                                           "mul r11.xy, r11.xy, c[0].xy\n"
                                           "add r11.xy, r11.xy, c[0].xx\n"
                                           "; 法線方向に押し出し\n"
                                           "m3x2 r10, r2, c[16]\n",
                                           "mad oT#.xy, r10.xy, c[12].xx, r11.xy\n"};
inline constexpr TextureEffect kShadowMap = {"; シャドウマップ\n"
                                             "m4x4 r10, r0, c[16]\n"
                                             "rcp r10.w, r10.w\n"
                                             "mul r10.xy, r10.xy, r10.w\n"
                                             "mul r10.xy, r10.xy, c[0].xy\n",
                                             "add oT#.xy, r10.xy, c[0].xx\n"};

// A texture piece: two effects, each onto its stage. The plain texture has its title only
// when it stands alone.
struct TexturePiece {
    DWORD kind;
    const char* title;
    TextureEffect first;
    int firstStage;
    TextureEffect second;
    int secondStage;
};

inline constexpr TextureEffect kNoEffect = {"", ""};

inline constexpr TexturePiece kTexturePieces[] = {
    {0x10000, "; テクスチャ\n", kPlainTexture, 0, kNoEffect, 0},
    {0x20000, "", kPlainTexture, 1, kToon, 0},
    {0x40000, "", kPlainTexture, 1, kStealth, 0},
    {0x80000, "", kPlainTexture, 1, kReflection, 0},
    {0x100000, "", kPlainTexture, 1, kShadowMap, 0},
    {0x200000, "", kPlainTexture, 0, kToon, 1},
    {0x400000, "", kPlainTexture, 0, kStealth, 1},
    {0x800000, "", kPlainTexture, 0, kReflection, 1},
    {0x1000000, "", kPlainTexture, 0, kShadowMap, 1},
    {0x2000000, "", kToon, 0, kReflection, 1},
    {0x4000000, "", kReflection, 0, kToon, 1},
};

inline constexpr const char* kPlainFog = "; フォグ\n";
inline constexpr const char* kPlaneFog = "; フォグ\n"
                                         "dp4 r9.x, r0, c[15]\n"
                                         "mad oFog.x, r9.x, c[1].z, c[1].w\n";
// Fog from the distance to the eye, through the rows c13-c15.
inline constexpr const char* kDistanceFog = "; フォグ\n"
                                            "dp4 r5.x, r0, c[13]\n"
                                            "dp4 r5.y, r0, c[14]\n"
                                            "dp4 r5.z, r0, c[15]\n"
                                            "dp3 r6.x, r5, r5\n"
                                            "rsq r6.y, r6.x\n"
                                            "mul r6.z, r6.x, r6.y\n"
                                            "mad oFog.x, r6.z, c[1].z, c[1].w\n";

// Writes text into a buffer of `size` bytes: zeroed first, then filled to at most size - 1
// characters, so it always ends in a zero. A buffer of size 0 is left alone.
class PieceWriter {
public:
    PieceWriter(char* buffer, unsigned size)
        : buffer_(buffer), size_(buffer != nullptr ? size : 0) {
        if (size_ != 0) std::memset(buffer_, 0, size_);
    }

    void Append(const char* text) {
        for (; *text != '\0'; ++text)
            Put(*text);
    }
    // `text` with every '#' replaced by the stage digit.
    void AppendStage(const char* text, int stage) {
        for (; *text != '\0'; ++text)
            Put(*text == '#' ? static_cast<char>('0' + stage) : *text);
    }

private:
    void Put(char c) {
        if (used_ + 1 < size_) buffer_[used_++] = c;
    }

    char* buffer_;
    unsigned size_;
    unsigned used_ = 0;
};

} // namespace shader_pieces

// Each writes the piece of its kind into `buffer` (zeroed whole first, at most size - 1
// characters) and returns true; a kind outside its table leaves the buffer zeroed and
// returns false.
inline bool WriteTransformPiece(char* buffer, unsigned size, DWORD kind) {
    using namespace shader_pieces;
    PieceWriter writer(buffer, size);
    switch (kind) {
    case 1:
        writer.Append(kRigidTransform);
        return true;
    case 2:
        writer.Append(kMorphTransform);
        return true;
    case 4:
        writer.Append(kSkinTransform);
        return true;
    case 8:
        writer.Append(kMorphSkinTransform);
        return true;
    default:
        return false;
    }
}

inline bool WriteColorPiece(char* buffer, unsigned size, DWORD kind) {
    using namespace shader_pieces;
    PieceWriter writer(buffer, size);
    switch (kind) {
    case 0x100:
        writer.Append(kUnlitColor);
        return true;
    case 0x200:
        writer.Append(kVertexColor);
        return true;
    case 0x400:
        writer.Append(kDiffuseColor);
        return true;
    case 0x800:
        writer.Append(kLightColor);
        return true;
    case 0x1000:
        writer.Append(kHemisphereColor);
        return true;
    case 0x2000:
        writer.Append(kDepthColor);
        return true;
    default:
        return false;
    }
}

inline bool WriteTexturePiece(char* buffer, unsigned size, DWORD kind) {
    using namespace shader_pieces;
    PieceWriter writer(buffer, size);
    for (const TexturePiece& piece : kTexturePieces) {
        if (piece.kind != kind) continue;
        writer.Append(piece.title);
        writer.Append(piece.first.lines);
        writer.AppendStage(piece.first.output, piece.firstStage);
        writer.Append(piece.second.lines);
        writer.AppendStage(piece.second.output, piece.secondStage);
        return true;
    }
    return false;
}

inline bool WriteFogPiece(char* buffer, unsigned size, DWORD kind) {
    using namespace shader_pieces;
    PieceWriter writer(buffer, size);
    switch (kind) {
    case 0x10000000:
        writer.Append(kPlainFog);
        return true;
    case 0x20000000:
        writer.Append(kPlaneFog);
        return true;
    case 0x40000000:
        writer.Append(kDistanceFog);
        return true;
    default:
        return false;
    }
}
