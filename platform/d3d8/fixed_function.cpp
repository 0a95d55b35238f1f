// Fixed-function transform and lighting.
#include "fixed_function.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "fog.h"

namespace d3d8_internal {
namespace {

using Vec3 = std::array<float, 3>;

// Turns untransformed vertices into clip-space vertices with lit colours, fog, texture coordinates
// and clip-plane distances. PrepareFixedFunction first condenses the transform, light and render
// states into a FixedFunctionSetup; TransformFixedFunction then reads only that setup and the
// vertex bytes, so the setup must be prepared again after a state changes. Vectors are rows
// multiplied from the left, so matrices chain as world, view, projection. Lighting and fog work in
// camera space, user clip planes in world space.
void Identity(D3DMATRIX& m) {
    m = D3DMATRIX{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
}

// Applies a first and b second to a row vector. The result is written while the inputs are still
// being read, so out must not be the same array as a or b.
void Multiply(const float a[4][4], const float b[4][4], float out[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r][c] =
                a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
        }
    }
}

float Dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// v / |v|, a zero (or not finite) vector giving zero.
Vec3 Normalized(const Vec3& v) {
    const float length = std::sqrt(Dot(v, v));
    // Written as a negated comparison so that a NaN length also ends up here, before any division.
    if (!(length > 0.0f) || !std::isfinite(length)) return {0, 0, 0};
    return {v[0] / length, v[1] / length, v[2] / length};
}

// A point (w = 1) or a direction (w = 0) times the upper rows of m.
Vec3 TransformPoint(const Vec3& p, const float m[4][4]) {
    return {p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0],
            p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1],
            p[0] * m[0][2] + p[1] * m[1][2] + p[2] * m[2][2] + m[3][2]};
}
// Leaves out the translation row, as moving the origin must not change a direction.
Vec3 TransformDirection(const Vec3& d, const float m[4][4]) {
    return {d[0] * m[0][0] + d[1] * m[1][0] + d[2] * m[2][0],
            d[0] * m[0][1] + d[1] * m[1][1] + d[2] * m[2][1],
            d[0] * m[0][2] + d[1] * m[1][2] + d[2] * m[2][2]};
}

// The inverse transpose of the upper 3 x 3 of m (normals transform by it); zero when it has
// no inverse.
void NormalMatrix(const float m[4][4], float out[3][3]) {
    // Worked out in double, since the products of three elements can lose or overflow float
    // precision. For a uniform scale of 2 each diagonal cofactor is 4 and the determinant 8,
    // giving 0.5: normals come out half as long, which is what the normalizeNormals state makes up
    // for.
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double cofactor[3][3] = {{e * i - f * h, f * g - d * i, d * h - e * g},
                                   {c * h - b * i, a * i - c * g, b * g - a * h},
                                   {b * f - c * e, c * d - a * f, a * e - b * d}};
    const double det = a * cofactor[0][0] + b * cofactor[0][1] + c * cofactor[0][2];
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            // The inverse's transpose is the cofactor matrix over the determinant.
            out[r][k] = det != 0.0 && std::isfinite(det) ? float(cofactor[r][k] / det) : 0.0f;
        }
    }
}

// Gives red, green, blue, alpha in that order, although alpha is the top byte of the packed value.
std::array<float, 4> Unpack(std::uint32_t argb) {
    return {float(argb >> 16 & 0xFF) / 255.0f, float(argb >> 8 & 0xFF) / 255.0f,
            float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f};
}

std::array<float, 4> Colour(const D3DCOLORVALUE& c) {
    return {c.r, c.g, c.b, c.a};
}

std::uint32_t Channel(float value) {
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; // NaN gives 0
    // Adding 0.5 before the truncation rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp
    // above keeps the result within 0 to 255, so Pack can shift it without touching its
    // neighbours.
    return std::uint32_t(clamped * 255.0f + 0.5f);
}

std::uint32_t Pack(float r, float g, float b, float a) {
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

float ReadFloat(const std::uint8_t* p) {
    float value;
    // Copied bytewise because a vertex element may lie at any offset, with no promise of float
    // alignment.
    std::memcpy(&value, p, 4);
    return value;
}

std::uint32_t ReadColour(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// Render states are DWORDs, and the float ones carry the bit pattern: 0x3F800000 is 1.0, not a
// large integer to be converted.
float StateFloat(DWORD bits) {
    return std::bit_cast<float>(bits);
}

} // namespace

// Matrices become identity, while lights, material and clip planes are value-initialised.
void TransformStates::SetDefaults() {
    Identity(world);
    Identity(view);
    Identity(projection);
    lights = {};
    material = D3DMATERIAL8{};
    clipPlanes = {};
}

// A white directional light shining along +z; every field not set here stays zero, ambient and
// specular included.
D3DLIGHT8 DefaultLight() {
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

void PrepareFixedFunction(const TransformStates& states, const DWORD* rs,
                          FixedFunctionSetup& setup) {
    std::memcpy(setup.world, states.world.m, sizeof(setup.world));
    // The order matters: worldView must be complete before the projection product and the normal
    // matrix are derived from it.
    Multiply(states.world.m, states.view.m, setup.worldView);
    Multiply(setup.worldView, states.projection.m, setup.worldViewProjection);
    NormalMatrix(setup.worldView, setup.normal);
    setup.lighting = rs[D3DRS_LIGHTING] != 0;
    setup.specular = rs[D3DRS_SPECULARENABLE] != 0;
    setup.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
    setup.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    setup.colourVertex = rs[D3DRS_COLORVERTEX] != 0;
    setup.diffuseSource = rs[D3DRS_DIFFUSEMATERIALSOURCE];
    setup.specularSource = rs[D3DRS_SPECULARMATERIALSOURCE];
    setup.ambientSource = rs[D3DRS_AMBIENTMATERIALSOURCE];
    setup.emissiveSource = rs[D3DRS_EMISSIVEMATERIALSOURCE];
    setup.ambient = Unpack(rs[D3DRS_AMBIENT]);
    setup.material = states.material;
    // The setup may be reused from an earlier call, so its old lights go first. With lighting off
    // the list stays empty.
    setup.lights.clear();
    if (setup.lighting) {
        for (const LightSlot& slot : states.lights) {
            if (!slot.enabled) continue;
            const D3DLIGHT8& l = slot.light;
            FixedFunctionSetup::Light light;
            light.type = l.Type;
            light.diffuse = {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b};
            light.specular = {l.Specular.r, l.Specular.g, l.Specular.b};
            light.ambient = {l.Ambient.r, l.Ambient.g, l.Ambient.b};
            // Lights are given in world space, so only the view matrix applies to them, not
            // worldView. This puts them in the same camera space as the vertex positions that
            // Light receives.
            light.position =
                TransformPoint({l.Position.x, l.Position.y, l.Position.z}, states.view.m);
            // Unit length lets Light use plain dot products as cosines; a zero direction stays
            // zero.
            light.direction = Normalized(
                TransformDirection({l.Direction.x, l.Direction.y, l.Direction.z}, states.view.m));
            light.range = l.Range;
            light.falloff = l.Falloff;
            light.attenuation[0] = l.Attenuation0;
            light.attenuation[1] = l.Attenuation1;
            light.attenuation[2] = l.Attenuation2;
            // Theta and Phi are full cone angles, and the test in Light measures from the axis,
            // hence the halves. A Phi of 90 degrees gives cos(45°), about 0.707. Taking the
            // cosines here saves doing so for each vertex.
            light.cosInner = std::cos(l.Theta * 0.5f);
            light.cosOuter = std::cos(l.Phi * 0.5f);
            setup.lights.push_back(light);
        }
    }
    // Vertex fog: computed here only when table fog is off.
    setup.fogMode = D3DFOG_NONE;
    if (rs[D3DRS_FOGENABLE] != 0 && rs[D3DRS_FOGTABLEMODE] == D3DFOG_NONE) {
        setup.fogMode = rs[D3DRS_FOGVERTEXMODE];
    }
    setup.fogStart = StateFloat(rs[D3DRS_FOGSTART]);
    setup.fogEnd = StateFloat(rs[D3DRS_FOGEND]);
    setup.fogDensity = StateFloat(rs[D3DRS_FOGDENSITY]);
    setup.rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0;
    // Keeps just the bits of planes that exist; higher bits in the state are dropped.
    setup.userPlanes = rs[D3DRS_CLIPPLANEENABLE] & ((1u << kMaxUserClipPlanes) - 1);
    for (int i = 0; i < kMaxUserClipPlanes; ++i) {
        for (int k = 0; k < 4; ++k)
            setup.planes[i][k] = states.clipPlanes[std::size_t(i)][std::size_t(k)];
    }
}

namespace {

// The lit diffuse and specular colours of a vertex at camera-space `position` with normal
// `normal`; `vertexDiffuse` and `vertexSpecular` are the vertex's colours (null: none).
void Light(const FixedFunctionSetup& s, const Vec3& position, const Vec3& normal,
           const std::uint32_t* vertexDiffuse, const std::uint32_t* vertexSpecular,
           std::uint32_t& diffuseOut, std::uint32_t& specularOut) {
    // Picks a material colour per vertex: the vertex's own colour if the state asks for it,
    // colourVertex is on and the vertex has one, otherwise the material's.
    const auto source = [&](DWORD which, const D3DCOLORVALUE& material) {
        if (s.colourVertex && which == D3DMCS_COLOR1 && vertexDiffuse != nullptr) {
            return Unpack(*vertexDiffuse);
        }
        if (s.colourVertex && which == D3DMCS_COLOR2 && vertexSpecular != nullptr) {
            return Unpack(*vertexSpecular);
        }
        return Colour(material);
    };
    const std::array<float, 4> md = source(s.diffuseSource, s.material.Diffuse);
    const std::array<float, 4> ma = source(s.ambientSource, s.material.Ambient);
    const std::array<float, 4> ms = source(s.specularSource, s.material.Specular);
    const std::array<float, 4> me = source(s.emissiveSource, s.material.Emissive);
    Vec3 ambient = {s.ambient[0], s.ambient[1], s.ambient[2]};
    Vec3 diffuse{}, specular{};
    // The camera sits at the origin, so the way to the eye is the negated position. Without a
    // local viewer one constant direction serves for the whole scene, sparing a square root per
    // vertex.
    const Vec3 toEye = s.localViewer ? Normalized({-position[0], -position[1], -position[2]})
                                     : Vec3{0.0f, 0.0f, -1.0f};
    for (const FixedFunctionSetup::Light& light : s.lights) {
        Vec3 toLight;
        float strength = 1.0f; // attenuation x spot factor
        if (light.type == D3DLIGHT_DIRECTIONAL) {
            toLight = {-light.direction[0], -light.direction[1], -light.direction[2]};
        } else {
            const Vec3 offset = {light.position[0] - position[0], light.position[1] - position[1],
                                 light.position[2] - position[2]};
            const float distance = std::sqrt(Dot(offset, offset));
            // Skips lights out of range, and also a distance that is NaN, for which the comparison
            // is false.
            if (!(distance <= light.range)) continue;
            toLight = Normalized(offset);
            // With attenuation 1, 0, 0.25 and a distance of 2 the divisor is 1 + 0 + 1 = 2, so the
            // light arrives at half strength.
            const float divisor = light.attenuation[0] + light.attenuation[1] * distance +
                                  light.attenuation[2] * distance * distance;
            // A light on the vertex with a0 = 0: as strong as a float allows, never infinite.
            strength = 1.0f / std::max(divisor, 1e-30f);
            if (light.type == D3DLIGHT_SPOT) {
                // Cosine of the angle between the spot's axis and the ray to the vertex; negated
                // because toLight points the other way. A larger value is nearer the axis.
                const float rho = -Dot(toLight, light.direction);
                if (rho <= light.cosOuter) continue;
                if (rho <= light.cosInner) {
                    // Falls from 1 at the inner cone to 0 at the outer. With cosOuter 0.5,
                    // cosInner 0.9 and rho 0.7, t is 0.5, and a falloff of 2 makes it 0.25. Equal
                    // cones never get here, as rho would have to be both above and not above the
                    // same value, so the division cannot be by zero.
                    const float t = (rho - light.cosOuter) / (light.cosInner - light.cosOuter);
                    strength *= light.falloff == 1.0f ? t : std::pow(t, light.falloff);
                }
            }
        }
        // Added before the facing test, so a surface turned away from the light still receives its
        // ambient part.
        for (int c = 0; c < 3; ++c)
            ambient[std::size_t(c)] += strength * light.ambient[std::size_t(c)];
        const float nDotL = Dot(normal, toLight);
        // A vertex without a normal arrives with a zero one and stops here, keeping just ambient
        // and emissive light.
        if (!(nDotL > 0.0f)) continue;
        for (int c = 0; c < 3; ++c)
            diffuse[std::size_t(c)] += strength * nDotL * light.diffuse[std::size_t(c)];
        if (s.specular) {
            const Vec3 halfway =
                Normalized({toEye[0] + toLight[0], toEye[1] + toLight[1], toEye[2] + toLight[2]});
            const float nDotH = Dot(normal, halfway);
            if (nDotH > 0.0f) {
                const float power = std::pow(nDotH, s.material.Power);
                for (int c = 0; c < 3; ++c)
                    specular[std::size_t(c)] += strength * power * light.specular[std::size_t(c)];
            }
        }
    }
    // Sums may pass 1 with several lights; Pack clamps them only at the end. Alpha comes from the
    // diffuse source alone and is not lit.
    diffuseOut = Pack(me[0] + ma[0] * ambient[0] + md[0] * diffuse[0],
                      me[1] + ma[1] * ambient[1] + md[1] * diffuse[1],
                      me[2] + ma[2] * ambient[2] + md[2] * diffuse[2], md[3]);
    specularOut = s.specular
                      ? Pack(ms[0] * specular[0], ms[1] * specular[1], ms[2] * specular[2], ms[3])
                      : Pack(0.0f, 0.0f, 0.0f, ms[3]);
}

} // namespace

void TransformFixedFunction(const FixedFunctionSetup& s, const FvfLayout& layout,
                            const std::uint8_t* base, UINT stride, UINT first, const UINT* numbers,
                            std::size_t count, ClipVertex* out) {
    const float(*m)[4] = s.worldViewProjection;
    // The camera-space position is needed by lighting and fog only, so other draws skip that
    // transform.
    const bool needCamera = s.lighting || s.fogMode != D3DFOG_NONE;
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed draws name their vertices in numbers; without it they run on from first. Either
        // way out is filled densely from 0.
        const UINT number = numbers != nullptr ? numbers[i] : first + UINT(i);
        const std::uint8_t* p = base + std::size_t(number) * stride;
        const Vec3 position = {ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8)};
        ClipVertex& v = out[i];
        v.x = position[0] * m[0][0] + position[1] * m[1][0] + position[2] * m[2][0] + m[3][0];
        v.y = position[0] * m[0][1] + position[1] * m[1][1] + position[2] * m[2][1] + m[3][1];
        v.z = position[0] * m[0][2] + position[1] * m[1][2] + position[2] * m[2][2] + m[3][2];
        v.w = position[0] * m[0][3] + position[1] * m[1][3] + position[2] * m[2][3] + m[3][3];
        // Stand for colours the vertex lacks when lighting is off: opaque white and zero. Light
        // gets null instead, so that it falls back to the material.
        std::uint32_t vertexDiffuse = 0xFFFFFFFFu, vertexSpecular = 0;
        if (layout.diffuse >= 0) vertexDiffuse = ReadColour(p + layout.diffuse);
        if (layout.specular >= 0) vertexSpecular = ReadColour(p + layout.specular);
        Vec3 camera{};
        if (needCamera) camera = TransformPoint(position, s.worldView);
        if (s.lighting) {
            Vec3 normal{};
            if (layout.normal >= 0) {
                const std::uint8_t* q = p + layout.normal;
                const Vec3 n = {ReadFloat(q), ReadFloat(q + 4), ReadFloat(q + 8)};
                for (int r = 0; r < 3; ++r) {
                    normal[std::size_t(r)] =
                        n[0] * s.normal[0][r] + n[1] * s.normal[1][r] + n[2] * s.normal[2][r];
                }
                // Comes after the matrix, whose scaling would otherwise undo the unit length.
                if (s.normalizeNormals) normal = Normalized(normal);
            }
            Light(s, camera, normal, layout.diffuse >= 0 ? &vertexDiffuse : nullptr,
                  layout.specular >= 0 ? &vertexSpecular : nullptr, v.diffuse, v.specular);
        } else {
            v.diffuse = vertexDiffuse;
            v.specular = vertexSpecular;
        }
        if (s.fogMode != D3DFOG_NONE) {
            const float distance = s.rangeFog ? std::sqrt(Dot(camera, camera)) : camera[2];
            const float f = FogFactor(s.fogMode, distance, s.fogStart, s.fogEnd, s.fogDensity);
            // The fog factor travels in the specular alpha, replacing what was there, so this must
            // follow the lighting that writes v.specular.
            v.specular = (v.specular & 0x00FFFFFFu) | Channel(f) << 24;
        }
        for (int t = 0; t < kMaxTextureSets; ++t) {
            auto& uv = v.tex[std::size_t(t)];
            if (t >= layout.texCount) {
                uv = {0.0f, 0.0f};
                continue;
            }
            const std::uint8_t* q = p + layout.tex[std::size_t(t)];
            uv[0] = ReadFloat(q);
            // A one-float set gets 0 as its second coordinate; a third or fourth float is not
            // read.
            uv[1] = layout.texFloats[std::size_t(t)] >= 2 ? ReadFloat(q + 4) : 0.0f;
        }
        // Distances are computed for all planes once one is enabled, and left unwritten when none
        // is.
        if (s.userPlanes != 0) {
            const float(*w)[4] = s.world;
            float world[4];
            for (int c = 0; c < 4; ++c) {
                world[c] =
                    position[0] * w[0][c] + position[1] * w[1][c] + position[2] * w[2][c] + w[3][c];
            }
            for (int k = 0; k < kMaxUserClipPlanes; ++k) {
                const float* plane = s.planes[k];
                v.planeDistance[std::size_t(k)] = plane[0] * world[0] + plane[1] * world[1] +
                                                  plane[2] * world[2] + plane[3] * world[3];
            }
        }
    }
}

} // namespace d3d8_internal
