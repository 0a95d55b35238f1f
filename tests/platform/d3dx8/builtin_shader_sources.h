// The engine's built-in mesh vertex shaders: the text it composes from a transform,
// colour, texture and fog piece, and the declaration of each transform kind.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "d3d8/d3d8.h"

namespace builtin_shaders {

inline constexpr std::array<DWORD, 4> kTransformKinds = {1, 2, 4, 8};
inline constexpr std::array<DWORD, 6> kColorKinds = {0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};
inline constexpr std::array<DWORD, 11> kTextureKinds = {0x10000,   0x20000,   0x40000,  0x80000,
                                                        0x100000,  0x200000,  0x400000, 0x800000,
                                                        0x1000000, 0x2000000, 0x4000000};
inline constexpr std::array<DWORD, 3> kFogKinds = {0x10000000, 0x20000000, 0x40000000};

inline std::string Title(const char* title) {
    return std::string("; ") + title + "\n";
}

// Kind 4 (and 8 after its morph): three bones from v5's D3DCOLOR indices, weights in v4.
inline std::string Bones(const char* position, const char* normal) {
    std::string text = Title("Geforce3 対策") + "mul r3.xyzw, v5.zyxw, c[0].wwww\n";
    const char* titles[] = {"ボーン１", "ボーン２", "ボーン３"};
    const char* k[] = {"x", "y", "z"};
    for (int b = 0; b < 3; ++b) {
        const std::string w = std::string(k[b]) + k[b] + k[b];
        text += Title(titles[b]);
        text += std::string("mov a0.x, r3.") + k[b] + "\n";
        text += std::string("m4x3 r4, ") + position + ", c[a0.x + 26]\n";
        text += std::string("m3x3 r5, ") + normal + ", c[a0.x + 26]\n";
        if (b == 0) {
            text += "mul r0.xyz, r4.xyz, v4.xxx\nmul r2.xyz, r5.xyz, v4.xxx\n";
        } else {
            text += "mad r0.xyz, r4.xyz, v4." + w + ", r0.xyz\n";
            text += "mad r2.xyz, r5.xyz, v4." + w + ", r2.xyz\n";
        }
    }
    text += Title("w = 1.0 に") + "mov r0.w, c[0].z\nmov r2.w, c[0].z\n";
    text += Title("座標変換") + "mad r0, r2, c[12].yyyw, r0\nm4x4 r1, r0, c[20]\nmov oPos, r1\n";
    return text;
}

inline std::string TransformPiece(DWORD kind) {
    const std::string morph =
        Title("モーフィング") +
        "mov r0.xyzw, v2.xyzw\nsub r0.xyzw, r0.xyzw, v0.xyzw\n"
        "mad r0.xyzw, r0.xyzw, c[12].zzzz, v0.xyzw\nmov r2.xyzw, v3.xyzw\n"
        "sub r2.xyzw, r2.xyzw, v1.xyzw\nmad r2.xyzw, r2.xyzw, c[12].zzzz, v1.xyzw\n";
    switch (kind) {
    case 1:
        return "vs.1.1\n" + Title("座標変換") +
               "mov r2, v1\nmad r0, r2, c[12].yyyw, v0\nm4x4 r1, r0, c[20]\nmov oPos, r1\n";
    case 2:
        return "vs.1.1\n" + morph + Title("座標変換") +
               "mad r0, r2, c[12].yyyw, r0\nm4x4 r1, r0, c[20]\nmov oPos, r1\n";
    case 4:
        return "vs.1.1\n" + Bones("v0", "v1");
    case 8:
        return "vs.1.1\n" + Title("モーフィング") +
               "mov r6.xyzw, v2.xyzw\nsub r6.xyzw, r6.xyzw, v0.xyzw\n"
               "mad r6.xyzw, r6.xyzw, c[12].zzzz, v0.xyzw\nmov r7.xyzw, v3.xyzw\n"
               "sub r7.xyzw, r7.xyzw, v1.xyzw\nmad r7.xyzw, r7.xyzw, c[12].zzzz, v1.xyzw\n" +
               Bones("r6", "r7");
    default:
        return std::string();
    }
}

inline std::string ColorPiece(DWORD kind) {
    switch (kind) {
    case 0x100:
        return Title("ライト無し") + "mov oD0.rgba, c[0].zzzz\n";
    case 0x200:
        return Title("頂点カラー") + "mov oD0.rgba, v6.rgba\n";
    case 0x400:
        return Title("ディフューズ") + "mov oD0.rgba, c[11].rgba\n";
    case 0x800:
        return Title("ライト") +
               "dp3 r3.x, r2.xyz, c[3].xyz\ndp3 r3.y, r2.xyz, c[4].xyz\n"
               "dp3 r3.z, r2.xyz, c[5].xyz\ndp3 r3.w, r2.xyz, c[6].xyz\n"
               "add r3.xyzw, r3.xyzw, c[2].wwww\nmul r4.rgb, r3.xxx, c[7].rgb\n"
               "mad r4.rgb, r3.yyy, c[8].rgb, r4.rgb\nmad r4.rgb, r3.zzz, c[9].rgb, r4.rgb\n"
               "mad r4.rgb, r3.www, c[10].rgb, r4.rgb\nmov r4.a, c[0].z\n"
               "mul r4.rgba, r4.rgba, c[11].rgba\nmin oD0.rgba, r4.rgba, c[0].zzzz\n";
    case 0x1000:
        return Title("平行光源") +
               "dp3 r3.x, r2.xyz, c[3].xyz\nadd r3.x, r3.x, c[2].w\nmul r6.rgb, r3.xxx, "
               "c[7].rgb\n" +
               Title("半球ライティング") +
               "dp3 r3.x, r2.xyz, c[4].xyz\nmov r4.x, c[0].x\nmad r3.x, r3.x, r4.x, r4.x\n"
               "mov r5.rgb, c[8].rgb\nsub r5.rgb, c[7].rgb, r5.rgb\n"
               "mad r7.rgb, r5.rgb, r3.xxx, c[8].rgb\n" +
               Title("計算結果の合成") +
               "mul r9.rgb, r6.rgb, r7.rgb\nmin r9.rgb, r9.rgb, c[0].zzz\nmov r9.a, c[0].z\n"
               "mul oD0.rgba, r9.rgba, c[11].rgba\n";
    case 0x2000:
        return "rcp r4.x, r1.w\nmul r4.x, r1.z, r4.x\nmov oD0.rgb, r4.xxx\nmov oD0.a, c[0].z\n";
    default:
        return std::string();
    }
}

inline std::string Plain(int stage, bool alone) {
    return (alone ? Title("テクスチャ") : std::string()) + "add oT" + std::to_string(stage) +
           ".xy, v7.xy, c[1].xy\n";
}
inline std::string Toon(int stage) {
    return Title("トゥーンシェード") +
           "dp3 r11.w, r2.xyz, c[3].xyz\nadd r11.w, r11.w, c[0].z\nmul oT" + std::to_string(stage) +
           ".xy, r11.w, c[0].x\n";
}
inline std::string Reflection(int stage) {
    return Title("リフレクションマップ") +
           "m4x4 r8, r0, c[16]\nm3x3 r9, r2, c[16]\nsub r10.xyz, c[2].xyz, r8.xyz\n"
           "dp3 r10.w, r10.xyz, r10.xyz\nrsq r10.w, r10.w\nmul r10.xyz, r10.xyz, r10.w\n"
           "dp3 r9.w, r10, r9\nadd r9.w, r9.w, r9.w\nmad r11.xyz, r9.www, r9.xyz, -r10.xyz\n"
           "mul r11.xy, r11.xy, c[0].xy\nadd oT" +
           std::to_string(stage) + ".xy, r11.xy, c[0].xx\n";
}
inline std::string Stealth(int stage) {
    return Title("ステルス") +
           "rcp r11.w, r1.w\nmul r11.xy, r1.xy, r11.w\nmul r11.xy, r11.xy, c[0].xy\n"
           "add r11.xy, r11.xy, c[0].xx\n" +
           Title("法線方向に押し出し") + "m3x2 r10, r2, c[16]\nmad oT" + std::to_string(stage) +
           ".xy, r10.xy, c[12].xx, r11.xy\n";
}
inline std::string ShadowMap(int stage) {
    return Title("シャドウマップ") +
           "m4x4 r10, r0, c[16]\nrcp r10.w, r10.w\nmul r10.xy, r10.xy, r10.w\n"
           "mul r10.xy, r10.xy, c[0].xy\nadd oT" +
           std::to_string(stage) + ".xy, r10.xy, c[0].xx\n";
}

inline std::string TexturePiece(DWORD kind) {
    switch (kind) {
    case 0x10000:
        return Plain(0, true);
    case 0x20000:
        return Plain(1, false) + Toon(0);
    case 0x40000:
        return Plain(1, false) + Stealth(0);
    case 0x80000:
        return Plain(1, false) + Reflection(0);
    case 0x100000:
        return Plain(1, false) + ShadowMap(0);
    case 0x200000:
        return Plain(0, false) + Toon(1);
    case 0x400000:
        return Plain(0, false) + Stealth(1);
    case 0x800000:
        return Plain(0, false) + Reflection(1);
    case 0x1000000:
        return Plain(0, false) + ShadowMap(1);
    case 0x2000000:
        return Toon(0) + Reflection(1);
    case 0x4000000:
        return Reflection(0) + Toon(1);
    default:
        return std::string();
    }
}

inline std::string FogPiece(DWORD kind) {
    switch (kind) {
    case 0x10000000:
        return Title("フォグ");
    case 0x20000000:
        return Title("フォグ") + "dp4 r9.x, r0, c[15]\nmad oFog.x, r9.x, c[1].z, c[1].w\n";
    case 0x40000000:
        return Title("フォグ") + "dp4 r5.x, r0, c[13]\ndp4 r5.y, r0, c[14]\ndp4 r5.z, r0, c[15]\n"
                                 "dp3 r6.x, r5, r5\nrsq r6.y, r6.x\nmul r6.z, r6.x, r6.y\n"
                                 "mad oFog.x, r6.z, c[1].z, c[1].w\n";
    default:
        return std::string();
    }
}

inline std::string Compose(DWORD transform, DWORD color, DWORD texture, DWORD fog) {
    return TransformPiece(transform) + ColorPiece(color) + TexturePiece(texture) + FogPiece(fog);
}

// The stream-0 declaration of a transform kind, and its vertex size.
inline std::vector<DWORD> Declaration(DWORD transform) {
    std::vector<DWORD> d = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                            D3DVSD_REG(1, D3DVSDT_FLOAT3)};
    if (transform == 2 || transform == 8) {
        d.push_back(D3DVSD_REG(2, D3DVSDT_FLOAT3));
        d.push_back(D3DVSD_REG(3, D3DVSDT_FLOAT3));
    }
    if (transform == 4 || transform == 8) {
        d.push_back(D3DVSD_REG(4, D3DVSDT_FLOAT3));
        d.push_back(D3DVSD_REG(5, D3DVSDT_D3DCOLOR));
    }
    d.push_back(D3DVSD_REG(6, D3DVSDT_D3DCOLOR));
    d.push_back(D3DVSD_REG(7, D3DVSDT_FLOAT2));
    d.push_back(D3DVSD_END());
    return d;
}
inline UINT VertexSize(DWORD transform) {
    switch (transform) {
    case 1:
        return 36;
    case 2:
        return 60;
    case 4:
        return 52;
    default:
        return 76;
    }
}

} // namespace builtin_shaders
