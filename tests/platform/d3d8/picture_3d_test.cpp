// Reference 3D scenes of the software device, rendered headless and compared exactly with
// the golden PNGs in tests/golden/ (each run's picture lands in <build>/tests/pictures/):
// lit meshes under directional, point and spot lights with specular highlights; fogged
// meshes receding into vertex and table fog; a textured cube turning through a vs.1.1
// program; and geometry cut by the near plane and by user clip planes. After a deliberate
// change of the device's output, look at the new pictures, then rewrite the goldens with
//   VELKAN_UPDATE_GOLDEN=1 build/<folder>/tests/test_platform_d3d8_picture_3d

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "device_fixture.h"
#include "support/golden_picture.h"

namespace {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 120;
constexpr float kPi = 3.14159265f;

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// A UV sphere of radius 1: `stacks` rings from the top, `slices` around, seams doubled for
// the texture.
Mesh Sphere(int stacks, int slices) {
    Mesh mesh;
    for (int i = 0; i <= stacks; ++i) {
        const float a = kPi * float(i) / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float b = 2 * kPi * float(j) / float(slices);
            const float x = std::sin(a) * std::cos(b), y = std::cos(a),
                        z = std::sin(a) * std::sin(b);
            mesh.vertices.push_back(
                {x, y, z, x, y, z, float(j) / float(slices), float(i) / float(stacks)});
        }
    }
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const auto at = [&](int r, int c) { return std::uint16_t(r * (slices + 1) + c); };
            for (std::uint16_t k : {at(i, j), at(i, j + 1), at(i + 1, j), at(i, j + 1),
                                    at(i + 1, j + 1), at(i + 1, j)}) {
                mesh.indices.push_back(k);
            }
        }
    }
    return mesh;
}

// A box from -1 to 1, four vertices a face, each face's texture whole.
Mesh Box() {
    Mesh mesh;
    const float faces[6][4][3] = {
        {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, // -z
        {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     // +z
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     // +y
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, // -y
        {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, // -x
        {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},     // +x
    };
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1},  {0, 1, 0},
                                 {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        const auto base = std::uint16_t(mesh.vertices.size());
        for (int i = 0; i < 4; ++i) {
            mesh.vertices.push_back({faces[f][i][0], faces[f][i][1], faces[f][i][2], normals[f][0],
                                     normals[f][1], normals[f][2], uv[i][0], uv[i][1]});
        }
        for (int k : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(std::uint16_t(base + k));
    }
    return mesh;
}

D3DXMATRIX Translation(float x, float y, float z) {
    return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

D3DXMATRIX Scaling(float s) {
    return D3DXMATRIX(s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1);
}

D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX out;
    return *D3DXMatrixMultiply(&out, &a, &b);
}

DWORD Bits(float value) {
    return std::bit_cast<DWORD>(value);
}

// Each scene is drawn on one raster thread (every primitive as it is assembled) and on
// four (through the queue): both must give the golden picture.
class Picture3DTest : public d3d8_test::DeviceTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        D3DPRESENT_PARAMETERS p = d3d8_test::WindowedParameters(kWidth, kHeight);
        p.EnableAutoDepthStencil = TRUE;
        Create(d3d8_internal::DefaultAdapterProfile(), p);
        d3d8_testing::SetRasterThreads(device, GetParam());
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveFovLH(&projection, 0.9f, float(kWidth) / float(kHeight), 0.5f, 40);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202838, 1.0f, 0);
    }
    void TearDown() override {
        device->SetTexture(0, nullptr);
        for (IDirect3DTexture8* texture : textures_)
            texture->Release();
        DeviceTest::TearDown();
    }

    // A checker of two colours, `cells` a side, 32 x 32 texels.
    IDirect3DTexture8* Checker(D3DCOLOR a, D3DCOLOR b, int cells) {
        std::vector<std::uint32_t> texels(32 * 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                texels[std::size_t(y * 32 + x)] = ((x * cells / 32 + y * cells / 32) % 2) ? a : b;
        }
        textures_.push_back(MakeTexture(32, 32, D3DFMT_A8R8G8B8, texels));
        return textures_.back();
    }

    void Draw(const Mesh& mesh, const D3DXMATRIX& world) {
        device->SetTransform(D3DTS_WORLD, &world);
        ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(mesh.vertices.size()),
                                                 UINT(mesh.indices.size() / 3), mesh.indices.data(),
                                                 D3DFMT_INDEX16, mesh.vertices.data(),
                                                 sizeof(MeshVertex)),
                  D3D_OK);
    }

    void ExpectGolden(const std::string& name) {
        ASSERT_EQ(device->EndScene(), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        const d3d8_testing::PresentedFrame frame = d3d8_testing::LastPresentedFrame(device);
        ASSERT_EQ(frame.width, kWidth);
        test_support::RgbPicture picture{int(kWidth), int(kHeight)};
        for (UINT y = 0; y < kHeight; ++y) {
            for (UINT x = 0; x < kWidth; ++x)
                picture.Set(int(x), int(y), frame.Pixel(x, y));
        }
        test_support::ExpectGoldenPicture(name, picture);
    }

    std::vector<IDirect3DTexture8*> textures_;
};

// Three spheres lit by a directional light, a red point light and a blue spot light, with
// specular highlights and an ambient floor; a white checker on the middle one.
TEST_P(Picture3DTest, LitMeshes) {
    const Mesh sphere = Sphere(16, 24);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE); // the spheres are scaled
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF182030);
    device->SetVertexShader(kMeshFvf);
    D3DLIGHT8 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.8f, 0.8f, 0.7f, 1};
    sun.Specular = {1, 1, 1, 1};
    sun.Direction = {0.5f, -0.7f, 0.6f};
    D3DLIGHT8 lamp{};
    lamp.Type = D3DLIGHT_POINT;
    lamp.Diffuse = {1, 0.2f, 0.1f, 1};
    lamp.Position = {-3.5f, 1.5f, 4};
    lamp.Range = 6;
    lamp.Attenuation0 = 0.2f;
    lamp.Attenuation1 = 0.3f;
    D3DLIGHT8 spot{};
    spot.Type = D3DLIGHT_SPOT;
    spot.Diffuse = {0.2f, 0.5f, 1, 1};
    spot.Specular = {0.5f, 0.7f, 1, 1};
    spot.Position = {3.2f, 3, 2.5f};
    spot.Direction = {-0.1f, -1, 0.45f};
    spot.Range = 10;
    spot.Attenuation0 = 1;
    spot.Theta = 0.4f;
    spot.Phi = 0.9f;
    spot.Falloff = 1;
    const D3DLIGHT8* lights[3] = {&sun, &lamp, &spot};
    for (DWORD i = 0; i < 3; ++i) {
        ASSERT_EQ(device->SetLight(i, lights[i]), D3D_OK);
        device->LightEnable(i, TRUE);
    }
    D3DMATERIAL8 material{
        {0.9f, 0.9f, 0.9f, 1}, {1, 1, 1, 1}, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0, 0}, 20};
    device->SetMaterial(&material);
    device->SetTexture(0, nullptr);
    Draw(sphere, Multiply(Scaling(1.2f), Translation(-2.7f, 0, 5)));
    device->SetTexture(0, Checker(0xFFFFFFFF, 0xFF8090A0, 8));
    Draw(sphere, Multiply(Scaling(1.2f), Translation(0, 0, 5)));
    device->SetTexture(0, nullptr);
    material.Diffuse = {1, 0.85f, 0.3f, 1};
    material.Power = 6;
    device->SetMaterial(&material);
    Draw(sphere, Multiply(Scaling(1.2f), Translation(2.7f, 0, 5)));
    ExpectGolden("lit_meshes");
}

// Rows of boxes receding into fog: the upper half with linear vertex fog from the camera
// depth (4 to 22), the lower half with linear table fog from the pixel depth (0.85 to 1).
TEST_P(Picture3DTest, FoggedMeshes) {
    const Mesh box = Box();
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
    device->SetVertexShader(kMeshFvf);
    D3DLIGHT8 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.8f, 0.8f, 0.8f, 1};
    sun.Direction = {0.4f, -0.6f, 0.7f};
    device->SetLight(0, &sun);
    device->LightEnable(0, TRUE);
    const D3DMATERIAL8 material{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    device->SetMaterial(&material);
    device->SetTexture(0, Checker(0xFFE0C070, 0xFF904030, 4));
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0x00202838);
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.7f);
    for (int half = 0; half < 2; ++half) {
        if (half == 0) {
            device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
            device->SetRenderState(D3DRS_FOGSTART, Bits(4.0f));
            device->SetRenderState(D3DRS_FOGEND, Bits(22.0f));
        } else {
            device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
            device->SetRenderState(D3DRS_FOGSTART, Bits(0.85f));
            device->SetRenderState(D3DRS_FOGEND, Bits(1.0f));
        }
        const float y = half == 0 ? 0.8f : -0.8f;
        for (int i = 0; i < 6; ++i) {
            const float z = 3.5f + 3.2f * float(i);
            for (float x : {-1.5f, 1.5f}) {
                Draw(box, Multiply(Multiply(Scaling(0.45f), turn), Translation(x, y, z)));
            }
        }
    }
    ExpectGolden("fogged_meshes");
}

// A textured, lit box turning about two axes, through a vs.1.1 program: four frames of the
// turn side by side in four viewports.
TEST_P(Picture3DTest, SpinningCubeThroughAVertexShader) {
    const Mesh box = Box();
    const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(1, D3DVSDT_FLOAT3), D3DVSD_REG(2, D3DVSDT_FLOAT2),
                                 D3DVSD_END()};
    const char source[] = "vs.1.1\n"
                          "; clip position, the world normal against one light, ambient 0.25\n"
                          "m4x4 oPos, v0, c0\n"
                          "m3x3 r1, v1, c4\n"
                          "dp3 r0.x, r1, c7\n"
                          "max r0.x, r0.x, c8.x\n"
                          "add r0.x, r0.x, c8.y\n"
                          "mul oD0.xyz, r0.x, c9\n"
                          "mov oD0.w, c8.z\n"
                          "mov oT0.xy, v2\n";
    ID3DXBuffer* code = nullptr;
    ASSERT_EQ(D3DXAssembleShader(source, UINT(std::strlen(source)), 0, nullptr, &code, nullptr),
              D3D_OK);
    DWORD shader = 0;
    ASSERT_EQ(device->CreateVertexShader(declaration,
                                         static_cast<const DWORD*>(code->GetBufferPointer()),
                                         &shader, D3DUSAGE_SOFTWAREPROCESSING),
              D3D_OK);
    code->Release();
    device->SetVertexShader(shader);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetTexture(0, Checker(0xFFFFFFFF, 0xFF3060C0, 4));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.9f, 1.0f, 0.5f, 20);
    D3DXVECTOR3 toLight(-0.4f, 0.7f, -0.6f);
    D3DXVec3Normalize(&toLight, &toLight);
    for (int frame = 0; frame < 4; ++frame) {
        const D3DVIEWPORT8 viewport{DWORD(frame % 2) * 80, DWORD(frame / 2) * 60, 80, 60, 0, 1};
        ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
        D3DXMATRIX aboutY, aboutX;
        D3DXMatrixRotationY(&aboutY, 0.5f + 0.45f * float(frame));
        D3DXMatrixRotationX(&aboutX, 0.3f + 0.2f * float(frame));
        const D3DXMATRIX world = Multiply(aboutY, aboutX);
        D3DXMATRIX aspect = Scaling(1); // the viewport is 4:3
        aspect._11 = 0.75f;
        const D3DXMATRIX all =
            Multiply(Multiply(Multiply(world, Translation(0, 0, 4.2f)), projection), aspect);
        D3DXMATRIX t, w;
        D3DXMatrixTranspose(&t, &all);
        D3DXMatrixTranspose(&w, &world);
        const float constants[10][4] = {{t._11, t._12, t._13, t._14},
                                        {t._21, t._22, t._23, t._24},
                                        {t._31, t._32, t._33, t._34},
                                        {t._41, t._42, t._43, t._44},
                                        {w._11, w._12, w._13, 0},
                                        {w._21, w._22, w._23, 0},
                                        {w._31, w._32, w._33, 0},
                                        {toLight.x, toLight.y, toLight.z, 0},
                                        {0, 0.25f, 1, 0},
                                        {1, 0.95f, 0.85f, 1}};
        device->SetVertexShaderConstant(0, constants, 10);
        ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(box.vertices.size()),
                                                 UINT(box.indices.size() / 3), box.indices.data(),
                                                 D3DFMT_INDEX16, box.vertices.data(),
                                                 sizeof(MeshVertex)),
                  D3D_OK);
    }
    ExpectGolden("spinning_cube_vs11");
}

// Clipped geometry: a checkered floor reaching from behind the eye to beyond the far
// plane (cut at both), a sphere cut by two user clip planes into a wedge, and a box
// pushed through the near plane.
TEST_P(Picture3DTest, ClippedGeometry) {
    struct FloorVertex {
        float x, y, z;
        D3DCOLOR colour;
        float u, v;
    };
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.9f, float(kWidth) / float(kHeight), 0.5f, 30);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    const D3DXMATRIX view = Translation(0, -1.5f, 0);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, Checker(0xFFFFFFFF, 0xFF506070, 16));
    const FloorVertex floor[4] = {{-12, 0, -6, 0xFFFFE0A0, 0, 0},
                                  {12, 0, -6, 0xFFA0E0FF, 8, 0},
                                  {-12, 0, 60, 0xFFFFA0A0, 0, 8},
                                  {12, 0, 60, 0xFFA0FFA0, 8, 8}};
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); // seen from above, it winds CCW
    const D3DXMATRIX identity = Translation(0, 0, 0);
    device->SetTransform(D3DTS_WORLD, &identity);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, floor, sizeof(FloorVertex)), D3D_OK);

    // The sphere keeps x <= 0.3 and y >= 1.5 of world space (the eye's height).
    const Mesh sphere = Sphere(14, 20);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF505050);
    D3DLIGHT8 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = {0.9f, 0.9f, 0.9f, 1};
    sun.Direction = {0.3f, -0.5f, 0.8f};
    device->SetLight(0, &sun);
    device->LightEnable(0, TRUE);
    const D3DMATERIAL8 material{{0.3f, 0.9f, 0.5f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    device->SetMaterial(&material);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(kMeshFvf);
    const float left[4] = {-1, 0, 0, 0.3f};
    const float above[4] = {0, 1, 0, -1.5f};
    device->SetClipPlane(0, left);
    device->SetClipPlane(1, above);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0 | D3DCLIPPLANE1);
    Draw(sphere, Multiply(Scaling(1.1f), Translation(0, 1.8f, 6)));
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);

    // A box whose front passes the near plane at the left edge.
    const D3DMATERIAL8 red{{1, 0.4f, 0.3f, 1}, {1, 0.4f, 0.3f, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    device->SetMaterial(&red);
    const Mesh box = Box();
    Draw(box, Multiply(Scaling(1.0f), Translation(-1.7f, 1.0f, 0.9f)));
    ExpectGolden("clipped_geometry");
}

INSTANTIATE_TEST_SUITE_P(RasterThreads, Picture3DTest, ::testing::Values(1, 4));

} // namespace
