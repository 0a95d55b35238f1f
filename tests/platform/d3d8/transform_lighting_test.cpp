// Fixed-function transform and lighting, fog and clipping of the software device, against
// colours and coverage worked out by hand. Most cases light one point vertex at the centre
// of a 16 x 16 target, so the pixel there is the vertex's colour.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "device_fixture.h"

namespace {

using d3d8_test::DeviceTest;

// Untransformed vertex with a normal and a diffuse colour (FVF 0x52).
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR diffuse;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

// Untransformed vertex with a colour only (FVF 0x42).
struct ColourVertex {
    float x, y, z;
    D3DCOLOR diffuse;
};
constexpr DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

DWORD Bits(float value) {
    return std::bit_cast<DWORD>(value);
}

D3DCOLORVALUE Rgb(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

D3DLIGHT8 Directional(float dx, float dy, float dz, D3DCOLORVALUE diffuse = Rgb(1, 1, 1)) {
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = diffuse;
    light.Direction = {dx, dy, dz};
    return light;
}

D3DLIGHT8 Point(float x, float y, float z, float range, float a0, float a1, float a2) {
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = Rgb(1, 1, 1);
    light.Position = {x, y, z};
    light.Range = range;
    light.Attenuation0 = a0;
    light.Attenuation1 = a1;
    light.Attenuation2 = a2;
    return light;
}

D3DMATERIAL8 Material(D3DCOLORVALUE diffuse, D3DCOLORVALUE ambient = Rgb(0, 0, 0, 0),
                      D3DCOLORVALUE specular = Rgb(0, 0, 0, 0),
                      D3DCOLORVALUE emissive = Rgb(0, 0, 0, 0), float power = 0) {
    return {diffuse, ambient, specular, emissive, power};
}

D3DXMATRIX Scaling(float s) {
    return D3DXMATRIX(s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1);
}

D3DXMATRIX Translation(float x, float y, float z) {
    return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

// A channel as the device rounds it: 0..1 to 0..255.
std::uint32_t Byte(double v) {
    return std::uint32_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}
D3DCOLOR Grey(double v) {
    const std::uint32_t b = Byte(v);
    return 0xFF000000u | b << 16 | b << 8 | b;
}

// The device on identity transforms (clip space is world space), no culling, lighting on.
class TransformTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        Clear(0);
    }

    // One vertex at the centre of the target (pixel (8, 8)), lit; its pixel.
    D3DCOLOR LitPoint(float z, float nx, float ny, float nz, D3DCOLOR diffuse = 0xFFFFFFFF) {
        Clear(0);
        const LitVertex v{0, 0, z, nx, ny, nz, diffuse};
        EXPECT_EQ(device->SetVertexShader(kLitFvf), D3D_OK);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &v, sizeof(v)), D3D_OK);
        return Pixel(8, 8);
    }

    // A full-target quad of colour vertices at depth z in clip space (identity transforms).
    void FullQuad(float z0, float z1, D3DCOLOR colour = 0xFFFFFFFF) {
        // z0 on the left edge, z1 on the right.
        const ColourVertex quad[4] = {
            {-1, 1, z0, colour}, {1, 1, z1, colour}, {-1, -1, z0, colour}, {1, -1, z1, colour}};
        ASSERT_EQ(device->SetVertexShader(kColourFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex)),
                  D3D_OK);
    }

    // Which pixels of row y are drawn (not black), as a string of '#' and '.'.
    std::string Row(int y) {
        std::string row;
        for (int x = 0; x < 16; ++x)
            row += (Pixel(x, y) & 0xFFFFFF) != 0 ? '#' : '.';
        return row;
    }
};

// One light or a few, the material and the global ambient, at a vertex at (0, 0, 0.5)
// whose normal faces the eye (-z).
TEST_F(TransformTest, LightingMatchesHandComputedColours) {
    struct Case {
        const char* name;
        std::vector<D3DLIGHT8> lights;
        D3DMATERIAL8 material;
        D3DCOLOR ambient;
        D3DCOLOR expected;
    };
    D3DLIGHT8 behind = Directional(0, 0, -1);
    D3DLIGHT8 spotOn = Point(0, 0, -1.5f, 10, 1, 0, 0);
    spotOn.Type = D3DLIGHT_SPOT;
    spotOn.Direction = {0, 0, 1};
    spotOn.Theta = 0.2f;
    spotOn.Phi = 0.4f;
    D3DLIGHT8 spotOff = spotOn; // aimed 0.3 rad away: outside the outer half-angle 0.2
    spotOff.Direction = {0, std::sin(0.3f), std::cos(0.3f)};
    D3DLIGHT8 spotEdge = spotOn; // 0.15 rad away: between the half-angles 0.1 and 0.2
    spotEdge.Direction = {0, std::sin(0.15f), std::cos(0.15f)};
    spotEdge.Falloff = 1;
    const double edge = (std::cos(0.15) - std::cos(0.2)) / (std::cos(0.1) - std::cos(0.2));
    const Case cases[] = {
        {"head-on white on (1, .6, .2)",
         {Directional(0, 0, 1)},
         Material(Rgb(1, 0.6f, 0.2f)),
         0,
         0xFFFF9933},
        {"N.L = 0.6", {Directional(0, -0.8f, 0.6f)}, Material(Rgb(1, 1, 1)), 0, Grey(0.6)},
        {"light colour times material",
         {Directional(0, 0, 1, Rgb(0.6f, 1, 0.2f))},
         Material(Rgb(1, 0.2f, 1)),
         0,
         0xFF993333},
        {"from behind: nothing", {behind}, Material(Rgb(1, 1, 1)), 0, 0xFF000000},
        {"two lights add and clamp",
         {Directional(0, -0.8f, 0.6f), Directional(0, 0.8f, 0.6f)},
         Material(Rgb(1, 1, 1)),
         0,
         0xFFFFFFFF},
        {"global ambient x material ambient + emissive",
         {behind},
         Material(Rgb(1, 1, 1), Rgb(1, 0.6f, 0.2f), Rgb(0, 0, 0), Rgb(0.2f, 0, 0)),
         0xFF333333,
         0xFF661F0A},
        {"point light: 1 / (a2 d^2) at d = 2",
         {Point(0, 0, -1.5f, 10, 0, 0, 0.3125f)},
         Material(Rgb(1, 1, 1)),
         0,
         Grey(0.8)},
        {"point light: 1 / (a0 + a1 d) at d = 2",
         {Point(0, 0, -1.5f, 10, 1, 0.125f, 0)},
         Material(Rgb(1, 1, 1)),
         0,
         Grey(0.8)},
        {"point light beyond its range",
         {Point(0, 0, -1.5f, 1.9f, 1, 0, 0)},
         Material(Rgb(1, 1, 1)),
         0,
         0xFF000000},
        {"spot inside the inner cone", {spotOn}, Material(Rgb(1, 1, 1)), 0, 0xFFFFFFFF},
        {"spot outside the outer cone", {spotOff}, Material(Rgb(1, 1, 1)), 0, 0xFF000000},
        {"spot between the cones, falloff 1", {spotEdge}, Material(Rgb(1, 1, 1)), 0, Grey(edge)},
    };
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    for (const Case& c : cases) {
        for (DWORD i = 0; i < 8; ++i)
            device->LightEnable(i, FALSE);
        for (DWORD i = 0; i < c.lights.size(); ++i) {
            ASSERT_EQ(device->SetLight(i, &c.lights[i]), D3D_OK) << c.name;
            ASSERT_EQ(device->LightEnable(i, TRUE), D3D_OK) << c.name;
        }
        ASSERT_EQ(device->SetMaterial(&c.material), D3D_OK);
        device->SetRenderState(D3DRS_AMBIENT, c.ambient);
        EXPECT_EQ(LitPoint(0.5f, 0, 0, -1), c.expected) << c.name;
    }
}

// Specular highlights: N.H to the material power, with the half vector toward the eye
// at the origin (LOCALVIEWER) and only while SPECULARENABLE is on.
TEST_F(TransformTest, SpecularFollowsTheHalfVectorAndPower) {
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    D3DLIGHT8 light = Directional(0, 0, 1, Rgb(0, 0, 0));
    light.Specular = Rgb(1, 1, 1);
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    const D3DMATERIAL8 shiny =
        Material(Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0.2f, 0.4f, 0.6f), Rgb(0, 0, 0), 8);
    device->SetMaterial(&shiny);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1), 0xFF000000u); // specular off
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1), 0xFF336699u); // N.H = 1

    // Light at N.L = 0.6 and the eye straight ahead: H = normalise((0, .8, -.6) + (0, 0, -1)),
    // N.H = 1.6 / sqrt(3.2) = 0.8944; to the power 2 that is 0.8.
    light.Direction = {0, -0.8f, 0.6f};
    device->SetLight(0, &light);
    const D3DMATERIAL8 grey = Material(Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(1, 1, 1), Rgb(0, 0, 0), 2);
    device->SetMaterial(&grey);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1), Grey(0.8));
    // The light from behind the surface gives no highlight.
    light.Direction = {0, -0.8f, -0.6f};
    device->SetLight(0, &light);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1), 0xFF000000u);
}

// Where the material colours come from: the vertex colour with COLORVERTEX and a vertex
// colour source, else the material; lighting off passes the vertex colour through.
TEST_F(TransformTest, MaterialSourcesAndUnlitColours) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1, 0xFF336699), 0xFF336699u);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1, 0x80123456), 0xFF123456u); // alpha is not written
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    const D3DLIGHT8 light = Directional(0, -0.8f, 0.6f);
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    const D3DMATERIAL8 material = Material(Rgb(1, 0, 0), Rgb(0, 0, 1));
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF333333);
    // COLORVERTEX on by default, diffuse from the vertex (COLOR1): 0.6 x (0.2, 0.4, 0.6) and
    // the material's blue ambient x 0.2.
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1, 0xFF336699), 0xFF1F3D8Fu);
    device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1, 0xFF336699), 0xFF990033u);
    device->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1, 0xFF336699), 0xFFA3141Fu);
    // A source naming a colour the vertex lacks (COLOR2: no specular) reads the material.
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR2);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -1, 0xFF336699), 0xFF990033u);
}

// Normals go through the inverse transpose of world x view and are normalised only with
// NORMALIZENORMALS; a light enabled without being set is the default white light down +z.
TEST_F(TransformTest, NormalsFollowTheWorldAndNormalizeNormals) {
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    D3DLIGHT8 light;
    EXPECT_EQ(device->GetLight(3, &light), D3DERR_NOTFOUND);
    ASSERT_EQ(device->LightEnable(3, TRUE), D3D_OK);
    ASSERT_EQ(device->GetLight(3, &light), D3D_OK);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Direction.z, 1.0f);
    const D3DMATERIAL8 white = Material(Rgb(1, 1, 1));
    device->SetMaterial(&white);
    EXPECT_EQ(LitPoint(0.5f, 0, 0, -0.6f), Grey(0.6));
    // World scaled by 2 halves the normal; the position moves out of the centre, so the
    // point sits at z = 0.25 to land at 0.5.
    const D3DXMATRIX twice = Scaling(2);
    device->SetTransform(D3DTS_WORLD, &twice);
    EXPECT_EQ(LitPoint(0.25f, 0, 0, -1.2f), Grey(0.6));
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    EXPECT_EQ(LitPoint(0.25f, 0, 0, -0.6f), 0xFFFFFFFFu);
}

// Invalid lights and materials are refused and leave the old ones.
TEST_F(TransformTest, LightsAndMaterialsAreChecked) {
    D3DLIGHT8 good = Point(0, 0, 0, 5, 1, 0, 0);
    ASSERT_EQ(device->SetLight(0, &good), D3D_OK);
    D3DLIGHT8 bad[6] = {good, good, good, Directional(0, 0, 0), good, good};
    bad[0].Type = 7;
    bad[1].Range = -1;
    bad[2].Attenuation0 = 0; // all three zero
    bad[4].Type = D3DLIGHT_SPOT;
    bad[4].Direction = {0, 0, 1};
    bad[4].Theta = 1.0f;
    bad[4].Phi = 0.5f; // inner cone wider than the outer
    bad[5].Attenuation1 = -0.5f;
    for (const D3DLIGHT8& light : bad)
        EXPECT_EQ(device->SetLight(0, &light), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetLight(8, &good), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->LightEnable(8, TRUE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetLight(0, nullptr), D3DERR_INVALIDCALL);
    D3DLIGHT8 kept;
    ASSERT_EQ(device->GetLight(0, &kept), D3D_OK);
    EXPECT_EQ(kept.Range, 5.0f);

    D3DMATERIAL8 material = Material(Rgb(1, 0, 0));
    material.Power = -1;
    EXPECT_EQ(device->SetMaterial(&material), D3DERR_INVALIDCALL);
    D3DMATERIAL8 current;
    ASSERT_EQ(device->GetMaterial(&current), D3D_OK);
    EXPECT_EQ(current.Diffuse.r, 0.0f); // the default material: all zero

    D3DXMATRIX m = Translation(1, 2, 3);
    EXPECT_EQ(device->SetTransform(D3DTS_WORLD, &m), D3D_OK);
    EXPECT_EQ(device->SetTransform(17, &m), D3DERR_INVALIDCALL); // a texture transform
    D3DXMATRIX read;
    ASSERT_EQ(device->GetTransform(D3DTS_WORLD, &read), D3D_OK);
    EXPECT_EQ(read._42, 2.0f);
    ASSERT_EQ(device->GetTransform(D3DTS_PROJECTION, &read), D3D_OK);
    EXPECT_EQ(read._11, 1.0f); // identity by default
    EXPECT_EQ(read._43, 0.0f);

    // Reset brings back every default.
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->GetLight(0, &kept), D3DERR_NOTFOUND);
    ASSERT_EQ(device->GetTransform(D3DTS_WORLD, &read), D3D_OK);
    EXPECT_EQ(read._42, 0.0f);
}

// Vertex fog from the camera-space depth of each vertex (linear, exp, exp2, and range fog
// from the distance), interpolated per pixel; table fog from each pixel's depth 0..1.
TEST_F(TransformTest, FogFactorsPerModeAndSource) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0x00FF0000);
    device->SetRenderState(D3DRS_FOGSTART, Bits(1.0f));
    device->SetRenderState(D3DRS_FOGEND, Bits(3.0f));
    device->SetRenderState(D3DRS_FOGDENSITY, Bits(0.5f));
    // Camera space is world space; a perspective projection keeps (0, 0, z) at the centre.
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 0.5f, 10.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // The blue vertex colour toward red by the factor f: (255 (1 - f), 0, 255 f).
    const auto fogged = [](double f) {
        const std::uint32_t k = Byte(f);
        const std::uint32_t red = (255 * (255 - k) + 127) / 255, blue = (255 * k + 127) / 255;
        return 0xFF000000u | red << 16 | blue;
    };
    struct Case {
        DWORD vertexMode, tableMode;
        bool range;
        float x, z;
        double factor;
    };
    const double depth = (10.0 / 9.5) * (1.5 - 0.5) / 1.5; // of z = 1.5 after the projection
    const Case cases[] = {
        {D3DFOG_LINEAR, D3DFOG_NONE, false, 0, 1.5f, 0.75},
        {D3DFOG_LINEAR, D3DFOG_NONE, false, 0, 0.75f, 1.0}, // before the start
        {D3DFOG_LINEAR, D3DFOG_NONE, false, 0, 4.0f, 0.0},  // beyond the end
        {D3DFOG_EXP, D3DFOG_NONE, false, 0, 2.0f, std::exp(-1.0)},
        {D3DFOG_EXP2, D3DFOG_NONE, false, 0, 1.5f, std::exp(-0.5625)},
        // At x = 0.6, z = 1.2 the depth is 1.2, the distance sqrt(1.8).
        {D3DFOG_LINEAR, D3DFOG_NONE, false, 0.6f, 1.2f, 0.9},
        {D3DFOG_LINEAR, D3DFOG_NONE, true, 0.6f, 1.2f, (3.0 - std::sqrt(1.8)) / 2.0},
        // Table fog wins over vertex fog and works on the depth: start 1 and end 3 there
        // fog nothing; 0 to 1 fogs by depth.
        {D3DFOG_LINEAR, D3DFOG_LINEAR, false, 0, 1.5f, 1.0},
    };
    for (const Case& c : cases) {
        device->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertexMode);
        device->SetRenderState(D3DRS_FOGTABLEMODE, c.tableMode);
        device->SetRenderState(D3DRS_RANGEFOGENABLE, c.range);
        Clear(0);
        const ColourVertex v{c.x, 0, c.z, 0xFF0000FF};
        ASSERT_EQ(device->SetVertexShader(kColourFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &v, sizeof(v)), D3D_OK);
        // The pixel the point lands on: x / w of the projection, w = z.
        const float sx = 8.0f + 8.0f * (c.x * projection._11 / c.z);
        const int px = int(std::ceil(sx - 0.5f));
        EXPECT_EQ(Pixel(px, 8), fogged(c.factor))
            << c.vertexMode << " " << c.tableMode << " " << c.range << " z " << c.z;
    }
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGSTART, Bits(0.0f));
    device->SetRenderState(D3DRS_FOGEND, Bits(1.0f));
    Clear(0);
    const ColourVertex v{0, 0, 1.5f, 0xFF0000FF};
    device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &v, sizeof(v));
    EXPECT_EQ(Pixel(8, 8), fogged(1.0 - depth));
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP);
    Clear(0);
    device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &v, sizeof(v));
    EXPECT_EQ(Pixel(8, 8), fogged(std::exp(-0.5 * depth)));

    // Pre-transformed vertices with both modes NONE: the fog factor is the specular alpha.
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    struct Screen {
        float x, y, z, rhw;
        D3DCOLOR diffuse, specular;
    };
    const Screen s{8, 8, 0.5f, 1, 0xFF0000FF, 0x40000000};
    Clear(0);
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &s, sizeof(s)), D3D_OK);
    EXPECT_EQ(Pixel(8, 8), fogged(0x40 / 255.0));
}

// Clipping against the view volume in clip space, no guard band: a quad whose z runs from
// z0 (left edge) to z1 (right edge) keeps the part with 0 <= z <= w (w = 1 here).
TEST_F(TransformTest, ViewVolumeClipsAtTheNearAndFarPlanes) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    struct Case {
        float z0, z1;
        const char* row;
    };
    const Case cases[] = {
        {0.25f, 0.75f, "################"}, // inside
        {-1.0f, 1.0f, "........########"},  // near plane at the middle (x = 8)
        {-3.0f, 1.0f, "............####"},  // z = 0 at three quarters
        {0.0f, 2.0f, "########........"},   // far plane at the middle
        {-1.0f, 3.0f, "....####........"},  // both
        {-2.0f, -0.5f, "................"}, // wholly in front of the near plane
        {1.5f, 2.0f, "................"},   // wholly beyond the far plane
    };
    for (const Case& c : cases) {
        Clear(0);
        FullQuad(c.z0, c.z1);
        for (int y : {0, 7, 15})
            EXPECT_EQ(Row(y), c.row) << c.z0 << " .. " << c.z1 << " row " << y;
    }
    // A primitive beyond the sides is cut at the viewport edge: a quad twice the target's
    // width in clip space covers it exactly.
    Clear(0);
    const ColourVertex wide[4] = {{-3, 1, 0.5f, 0xFFFFFFFF},
                                  {3, 1, 0.5f, 0xFFFFFFFF},
                                  {-3, -3, 0.5f, 0xFFFFFFFF},
                                  {3, -3, 0.5f, 0xFFFFFFFF}};
    device->SetVertexShader(kColourFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, wide, sizeof(ColourVertex)), D3D_OK);
    EXPECT_EQ(Row(0), "################");
    EXPECT_EQ(Row(15), "################");
}

// A triangle reaching behind the eye under a perspective projection is cut at the near
// plane; without clipping its vertex behind the eye would flip across the screen.
TEST_F(TransformTest, GeometryBehindTheEyeIsCutAtTheNearPlane) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2, 1.0f, 1.0f, 100.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // A floor at y = -1 from z = -4 (behind) to z = 8, left to right at x = +-2.
    const ColourVertex floor[4] = {{-2, -1, -4, 0xFFFFFFFF},
                                   {2, -1, -4, 0xFFFFFFFF},
                                   {-2, -1, 8, 0xFFFFFFFF},
                                   {2, -1, 8, 0xFFFFFFFF}};
    device->SetVertexShader(kColourFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, floor, sizeof(ColourVertex)), D3D_OK);
    // Above the horizon (row 7 and up) nothing; the far edge of the floor (z = 8) is row
    // 8 + 8 / 8 = 9; at the near plane (z = 1) the floor spans x from -2 to 2 (beyond the
    // view), so the bottom rows are full.
    for (int y = 0; y <= 8; ++y)
        EXPECT_EQ(Row(y), "................") << y;
    EXPECT_EQ(Row(9), "......####......");
    EXPECT_EQ(Row(15), "################");
}

// User clip planes: world space for fixed function (the plane does not move with the
// view), switched on by CLIPPLANEENABLE; a primitive wholly outside is dropped.
TEST_F(TransformTest, UserClipPlanesCutInWorldSpace) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    struct Case {
        DWORD enable;
        float plane[4];
        float viewShift; // the view moves the picture, not the plane
        const char* row;
    };
    const Case cases[] = {
        {0, {1, 0, 0, 0}, 0, "################"},                 // defined but off
        {D3DCLIPPLANE0, {1, 0, 0, 0}, 0, "........########"},     // keeps x >= 0
        {D3DCLIPPLANE0, {-1, 0, 0, 0.5f}, 0, "############...."}, // keeps x <= 0.5
        {D3DCLIPPLANE0, {1, 0, 0, 0}, 0.5f, "............####"},  // world x >= 0, view at x -0.5
        {D3DCLIPPLANE0, {1, 0, 0, 2}, 0, "################"},     // wholly inside
        {D3DCLIPPLANE0, {1, 0, 0, -2}, 0, "................"},    // wholly outside
    };
    for (const Case& c : cases) {
        device->SetClipPlane(0, c.plane);
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, c.enable);
        const D3DXMATRIX view = Translation(c.viewShift, 0, 0);
        device->SetTransform(D3DTS_VIEW, &view);
        Clear(0);
        FullQuad(0.5f, 0.5f);
        EXPECT_EQ(Row(4), c.row) << c.plane[0] << " " << c.plane[3] << " shift " << c.viewShift;
    }
    // Two planes together: x >= 0 and y >= 0 (the upper right quarter).
    const float right[4] = {1, 0, 0, 0};
    const float up[4] = {0, 1, 0, 0};
    const D3DXMATRIX identity = Translation(0, 0, 0);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetClipPlane(0, right);
    device->SetClipPlane(3, up);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0 | D3DCLIPPLANE3);
    Clear(0);
    FullQuad(0.5f, 0.5f);
    EXPECT_EQ(Row(2), "........########");
    EXPECT_EQ(Row(12), "................");
    EXPECT_EQ(device->SetClipPlane(4, right), D3DERR_INVALIDCALL);
}

// Lines and points are clipped too: a line from inside to far outside ends at the edge.
TEST_F(TransformTest, LinesAndPointsAreClipped) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    const ColourVertex line[2] = {{-0.8125f, 0, 0.5f, 0xFFFFFFFF}, {40, 0, 0.5f, 0xFFFFFFFF}};
    device->SetVertexShader(kColourFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(ColourVertex)), D3D_OK);
    EXPECT_EQ(Row(8), ".###############");
    Clear(0);
    // Through the near plane: the part at z < 0 is gone.
    const ColourVertex through[2] = {{-1, 0, -1, 0xFFFFFFFF}, {1, 0, 1, 0xFFFFFFFF}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, through, sizeof(ColourVertex)), D3D_OK);
    EXPECT_EQ(Row(8), "........########");
    Clear(0);
    const ColourVertex points[2] = {{0, 0, 0.5f, 0xFFFFFFFF}, {0, 0, 1.5f, 0xFFFFFFFF}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 2, points, sizeof(ColourVertex)), D3D_OK);
    EXPECT_EQ(Row(8), "........#.......");
    Clear(0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &points[1], sizeof(ColourVertex)),
              D3D_OK);
    EXPECT_EQ(Row(8), "................");
}

// Flat shading colours a whole primitive with its first vertex (a strip's vertex i), also
// where clipping cut it into several, drawn at once or through the raster threads.
TEST_F(TransformTest, FlatShadingTakesTheFirstVertexAcrossClippedPieces) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    for (int threads : {1, 3}) {
        d3d8_testing::SetRasterThreads(device, threads);
        Clear(0);
        // Two strip triangles: (0, 1, 2) red and (1, 3, 2) green by their first vertices;
        // the left edge lies in front of the near plane, so both are cut.
        const ColourVertex strip[4] = {{-1, 1, -1, 0xFFFF0000},
                                       {1, 1, 1, 0xFF00FF00},
                                       {-1, -1, -1, 0xFF0000FF},
                                       {1, -1, 1, 0xFFFFFFFF}};
        device->SetVertexShader(kColourFvf);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColourVertex)),
                  D3D_OK);
        EXPECT_EQ(Pixel(10, 2), 0xFFFF0000u) << threads;  // upper left triangle
        EXPECT_EQ(Pixel(14, 13), 0xFF00FF00u) << threads; // lower right triangle
        EXPECT_EQ(Pixel(5, 8), 0xFF000000u) << threads;   // cut away
    }
}

} // namespace
