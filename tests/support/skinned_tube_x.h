// The text of an X file (body, no header) of a skinned, animated tube: `rings` rings of
// `sides` + 1 vertices up the y axis (the seam column doubled for its texture coordinates),
// height `height`, two triangles a side and ring step. Frames Root > Upper > Lower (Lower
// at half height); the lower half of the tube follows Upper, the upper half Lower, the rings
// in between blend the two. The animation bends Lower about z and turns Upper about y over
// 100 time units and back; one material, optionally with a texture file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace test_support {

struct TubeOptions {
    int sides = 12;
    int rings = 9;
    float radius = 0.5f;
    float height = 4.0f;
    const char* texture = nullptr; // the TextureFilename, or none
    float red = 0.9f, green = 0.6f, blue = 0.3f;
};

// printf into the end of `s`.
[[gnu::format(printf, 2, 3)]] inline void AppendFormat(std::string& s, const char* format, ...) {
    char line[256];
    std::va_list values;
    va_start(values, format);
    std::vsnprintf(line, sizeof(line), format, values);
    va_end(values);
    s += line;
}

inline std::string SkinnedTubeX(const TubeOptions& o = {}) {
    std::string s;
    const float half = o.height / 2;
    const int columns = o.sides + 1;
    const int vertices = columns * o.rings;
    const int faces = o.sides * (o.rings - 1) * 2;
    s += "Frame Root {\n"
         " FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, "
         "0.0,0.0,0.0,1.0;; }\n"
         " Frame Upper {\n"
         "  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, "
         "0.0,0.0,0.0,1.0;; }\n";
    AppendFormat(s,
                 "  Frame Lower { FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, "
                 "0.0,0.0,1.0,0.0, 0.0,%.4f,0.0,1.0;; } }\n",
                 half);
    s += " }\n Mesh Tube {\n";
    AppendFormat(s, "  %d;\n", vertices);
    for (int r = 0; r < o.rings; ++r) {
        const float y = o.height * float(r) / float(o.rings - 1);
        for (int c = 0; c < columns; ++c) {
            const float a = 6.2831853f * float(c) / float(o.sides);
            AppendFormat(s, "  %.5f;%.5f;%.5f;%s\n", o.radius * std::cos(a), y,
                         o.radius * std::sin(a), r + 1 == o.rings && c + 1 == columns ? ";" : ",");
        }
    }
    AppendFormat(s, "  %d;\n", faces);
    int written = 0;
    for (int r = 0; r + 1 < o.rings; ++r) {
        for (int c = 0; c < o.sides; ++c) {
            const int a = r * columns + c, b = a + columns;
            // Clockwise seen from outside the tube.
            ++written;
            AppendFormat(s, "  3;%d,%d,%d;,\n", a, b, a + 1);
            ++written;
            AppendFormat(s, "  3;%d,%d,%d;%s\n", a + 1, b, b + 1, written == faces ? ";" : ",");
        }
    }
    AppendFormat(s, "  MeshTextureCoords { %d;\n", vertices);
    for (int r = 0; r < o.rings; ++r) {
        for (int c = 0; c < columns; ++c) {
            AppendFormat(s, "   %.4f;%.4f;%s\n", float(c) / float(o.sides),
                         1.0f - float(r) / float(o.rings - 1),
                         r + 1 == o.rings && c + 1 == columns ? ";" : ",");
        }
    }
    s += "  }\n";
    AppendFormat(s, "  MeshMaterialList { 1; %d;", faces);
    for (int f = 0; f < faces; ++f)
        s += f + 1 == faces ? " 0;;\n" : " 0,";
    AppendFormat(s, "   Material { %.3f;%.3f;%.3f;1.0;; 8.0; 0.2;0.2;0.2;; 0.0;0.0;0.0;;", o.red,
                 o.green, o.blue);
    if (o.texture != nullptr) AppendFormat(s, " TextureFilename { \"%s\"; }", o.texture);
    s += " }\n  }\n";
    AppendFormat(s, "  XSkinMeshHeader { 2; 6; 2; }\n");
    // Upper: full weight below the middle band, fading out across it; Lower the rest.
    for (int bone = 0; bone < 2; ++bone) {
        std::string indices, weights;
        int count = 0;
        for (int r = 0; r < o.rings; ++r) {
            const float y = o.height * float(r) / float(o.rings - 1);
            float upper = std::clamp((half + 0.5f - y) / 1.0f, 0.0f, 1.0f);
            const float w = bone == 0 ? upper : 1.0f - upper;
            if (w <= 0.0f) continue;
            for (int c = 0; c < columns; ++c) {
                char item[32];
                std::snprintf(item, sizeof(item), "%s%d", count > 0 ? "," : "", r * columns + c);
                indices += item;
                std::snprintf(item, sizeof(item), "%s%.4f", count > 0 ? "," : "", w);
                weights += item;
                ++count;
            }
        }
        AppendFormat(s, "  SkinWeights { \"%s\"; %d;\n", bone == 0 ? "Upper" : "Lower", count);
        s += "   " + indices + ";\n   " + weights + ";\n";
        AppendFormat(
            s, "   1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,%.4f,0.0,1.0;;\n  }\n",
            bone == 0 ? 0.0f : -half);
    }
    s += " }\n}\n";
    // Rotation keys are w, x, y, z: Lower bends up to 50 degrees about z, Upper turns 45
    // degrees about y.
    auto rotation = [&](const char* frame, float x, float y, float z, float degrees) {
        AppendFormat(s, "  Animation {\n   { %s }\n   AnimationKey { 0; 3;\n", frame);
        const int times[3] = {0, 50, 100};
        const float turns[3] = {0.0f, 1.0f, 0.0f};
        for (int k = 0; k < 3; ++k) {
            const float h = 0.5f * degrees * 3.1415927f / 180.0f * turns[k];
            AppendFormat(s, "    %d; 4; %.6f,%.6f,%.6f,%.6f;;%s\n", times[k], std::cos(h),
                         x * std::sin(h), y * std::sin(h), z * std::sin(h), k == 2 ? ";" : ",");
        }
        s += "   }\n  }\n";
    };
    s += "AnimationSet Bend {\n";
    rotation("Lower", 0, 0, 1, 50);
    rotation("Upper", 0, 1, 0, 45);
    s += "}\n";
    return s;
}

} // namespace test_support
