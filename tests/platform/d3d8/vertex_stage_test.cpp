// The vertex stage of the software device: vertex and index buffers in their pools,
// indexed draws, vertex shaders (creation checks, handles, constants, processing modes),
// and shader draws against the same transform and lighting done by fixed function.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "device_fixture.h"

namespace {

using d3d8_test::DeviceTest;

// Position, normal, one texture set (FVF 0x112); the declaration below reads the same bytes.
struct MeshVertex {
    // The three groups take 12, 12 and 8 bytes, 32 in all; both the FVF and the declaration depend
    // on this order.
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// These register numbers are what the mesh program reads: v0 position, v1 normal, v2 texture
// coordinates.
const DWORD kMeshDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                  D3DVSD_REG(1, D3DVSDT_FLOAT3), D3DVSD_REG(2, D3DVSDT_FLOAT2),
                                  D3DVSD_END()};

// Position and colour (FVF 0x42) and its declaration, the colour as D3DCOLOR.
struct ColourVertex {
    float x, y, z;
    D3DCOLOR diffuse;
};
constexpr DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// D3DCOLOR reaches v1 as red, green, blue and alpha from 0 to 1, so a program can move it to oD0
// directly. FLOAT3 leaves w of v0 at 1.
const DWORD kColourDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                    D3DVSD_REG(1, D3DVSDT_D3DCOLOR), D3DVSD_END()};

// The assembled tokens of a program.
std::vector<DWORD> Assemble(const std::string& source) {
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT result =
        D3DXAssembleShader(source.data(), UINT(source.size()), 0, nullptr, &code, &errors);
    EXPECT_EQ(result, D3D_OK) << (errors != nullptr
                                      ? static_cast<const char*>(errors->GetBufferPointer())
                                      : "");
    std::vector<DWORD> tokens;
    if (code != nullptr) {
        const auto* p = static_cast<const DWORD*>(code->GetBufferPointer());
        // The size is in bytes. The tokens are copied out because the buffer that holds them is
        // released next.
        tokens.assign(p, p + code->GetBufferSize() / sizeof(DWORD));
        code->Release();
    }
    if (errors != nullptr) errors->Release();
    return tokens;
}

// Positions go through untouched, so vertices given to it are already in clip space. It reads v0
// and v1, as kColourDeclaration lays them out.
const char kPassThrough[] = "vs.1.1\nmov oPos, v0\nmov oD0, v1\n";

// Every pixel of the render target.
std::vector<D3DCOLOR> Target(IDirect3DDevice8* device) {
    IDirect3DSurface8* target = nullptr;
    EXPECT_EQ(device->GetRenderTarget(&target), D3D_OK);
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<D3DCOLOR> pixels(std::size_t(desc.Width) * desc.Height);
    // Rows are copied one at a time, since the pitch may be larger than width * 4. The result has
    // no gaps, so two pictures compare with a plain ==.
    for (UINT y = 0; y < desc.Height; ++y) {
        std::memcpy(&pixels[std::size_t(y) * desc.Width],
                    static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                    desc.Width * 4);
    }
    target->UnlockRect();
    // GetRenderTarget added a reference; keeping it would leave the surface held after the call.
    target->Release();
    return pixels;
}

// Adds to the base fixture a plain drawing state, in which a pixel shows the vertex colour, and
// helpers for making shaders and drawing a quad.
class VertexStageTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        // Stage 0 passes the diffuse colour through, with no texture involved.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        Clear(0);
    }

    // Assembles and creates in one step. A refused shader is recorded by EXPECT, and the handle
    // then returned is no usable one; tests that expect a refusal call the device themselves.
    DWORD MakeShader(const DWORD* declaration, const std::string& source, DWORD usage = 0) {
        const std::vector<DWORD> code = Assemble(source);
        DWORD handle = 0;
        EXPECT_EQ(device->CreateVertexShader(declaration, code.data(), &handle, usage), D3D_OK);
        return handle;
    }

    // A full-target quad (clip space) of `colour` as a triangle strip.
    void ColourQuad(D3DCOLOR colour) {
        // Corners in strip order: top left, top right, bottom left, bottom right. The ASSERT below
        // leaves only this helper, so the calling test carries on after a failure.
        const ColourVertex quad[4] = {{-1, 1, 0.5f, colour},
                                      {1, 1, 0.5f, colour},
                                      {-1, -1, 0.5f, colour},
                                      {1, -1, 0.5f, colour}};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex)),
                  D3D_OK);
    }
};

// Buffers in each pool and usage the engine makes them in; only default-pool buffers count
// against the texture memory and block Reset.
TEST_F(VertexStageTest, BuffersInEveryPoolAndUsage) {
    struct Case {
        D3DPOOL pool;
        DWORD usage;
        DWORD fvf;
        // In bytes. With FVF 0 there is no vertex size to compare it with, so 100 is accepted.
        UINT length;
        HRESULT expected;
    };
    const Case cases[] = {
        {D3DPOOL_DEFAULT, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x142, 24 * 30, D3D_OK},
        {D3DPOOL_DEFAULT, 0, 0, 100, D3D_OK},
        {D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY, kMeshFvf, 32, D3D_OK},
        {D3DPOOL_SYSTEMMEM, D3DUSAGE_DYNAMIC, 0, 64, D3D_OK},
        {D3DPOOL_MANAGED, D3DUSAGE_DYNAMIC, 0, 64, D3DERR_INVALIDCALL}, // dynamic and managed
        {D3DPOOL_SCRATCH, 0, 0, 64, D3DERR_INVALIDCALL},
        {D3DPOOL_DEFAULT, 0, kMeshFvf, 31, D3DERR_INVALIDCALL}, // shorter than one vertex
        {D3DPOOL_DEFAULT, 0, 0, 0, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        // A pointer that is not null to begin with, so the null after a refusal shows that the
        // device cleared it.
        IDirect3DVertexBuffer8* buffer = reinterpret_cast<IDirect3DVertexBuffer8*>(1);
        EXPECT_EQ(device->CreateVertexBuffer(c.length, c.usage, c.fvf, c.pool, &buffer), c.expected)
            << c.pool << " " << c.usage << " " << c.length;
        if (c.expected != D3D_OK) {
            EXPECT_EQ(buffer, nullptr);
            continue;
        }
        D3DVERTEXBUFFER_DESC desc;
        ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
        EXPECT_EQ(desc.Pool, c.pool);
        EXPECT_EQ(desc.Usage, c.usage);
        EXPECT_EQ(desc.FVF, c.fvf);
        EXPECT_EQ(desc.Size, c.length);
        // Reset is refused exactly while a default-pool buffer lives.
        EXPECT_EQ(device->Reset(&params), c.pool == D3DPOOL_DEFAULT ? D3DERR_INVALIDCALL : D3D_OK);
        buffer->Release();
        EXPECT_EQ(device->Reset(&params), D3D_OK);
    }
    // Taken with no buffer of this test alive, so the difference is exactly the 4096 bytes of the
    // index buffer, and the figure returns to this value on release.
    const UINT before = device->GetAvailableTextureMem();
    IDirect3DIndexBuffer8* indices = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(4096, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                        &indices),
              D3D_OK);
    EXPECT_EQ(device->GetAvailableTextureMem(), before - 4096);
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
    indices->Release();
    EXPECT_EQ(device->GetAvailableTextureMem(), before);
    EXPECT_EQ(
        device->CreateIndexBuffer(64, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices),
        D3DERR_INVALIDCALL);
}

// An indexed draw shows what the same triangles drawn vertex by vertex show, with the
// base vertex index applied; an index past the buffer refuses the whole draw.
TEST_F(VertexStageTest, IndexedDrawsMatchListsAndCheckIndices) {
    // A fan of four triangles around the centre, colours per corner, 2 unused vertices first.
    const ColourVertex corners[7] = {{9, 9, 9, 0},
                                     {9, 9, 9, 0},
                                     {0, 0, 0.5f, 0xFFFFFFFF},
                                     {-0.75f, 0.75f, 0.5f, 0xFFFF0000},
                                     {0.75f, 0.75f, 0.5f, 0xFF00FF00},
                                     {0.75f, -0.75f, 0.5f, 0xFF0000FF},
                                     {-0.75f, -0.75f, 0.5f, 0xFF808080}};
    // Numbered from the centre, so 0 is corners[2]. Each draw of the fan has to add the 2
    // somewhere: in the list below, in the base vertex index or in the indices.
    const std::uint16_t fan[12] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    std::vector<ColourVertex> list;
    for (std::uint16_t i : fan)
        list.push_back(corners[2 + i]);
    // An FVF code in place of a handle selects fixed function.
    device->SetVertexShader(kColourFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, list.data(), sizeof(ColourVertex)),
              D3D_OK);
    const std::vector<D3DCOLOR> expected = Target(device);
    EXPECT_NE(Pixel(8, 3), 0xFF000000u); // the top triangle is drawn

    IDirect3DVertexBuffer8* vertices = nullptr;
    ASSERT_EQ(
        device->CreateVertexBuffer(sizeof(corners), 0, kColourFvf, D3DPOOL_MANAGED, &vertices),
        D3D_OK);
    BYTE* data = nullptr;
    vertices->Lock(0, 0, &data, 0);
    std::memcpy(data, corners, sizeof(corners));
    vertices->Unlock();
    IDirect3DIndexBuffer8* indices = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(sizeof(fan), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices),
              D3D_OK);
    indices->Lock(0, 0, &data, 0);
    std::memcpy(data, fan, sizeof(fan));
    indices->Unlock();
    device->SetStreamSource(0, vertices, sizeof(ColourVertex));
    // Base vertex 2 sends indices 0 to 4 to vertices 2 to 6, past the two unused ones.
    device->SetIndices(indices, 2);
    Clear(0);
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 5, 0, 4), D3D_OK);
    EXPECT_EQ(Target(device), expected);
    // Base vertex 3 sends index 4 past the buffer's seven vertices.
    device->SetIndices(indices, 3);
    Clear(0);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 5, 0, 4), D3DERR_INVALIDCALL);
    // The first triangle, vertices 3, 4 and 5, has valid indices and would cover this pixel. It
    // stays black because one bad index stops the triangles before it as well.
    EXPECT_EQ(Pixel(8, 3), 0xFF000000u);
    // From user memory, counting from the start of the data.
    std::uint16_t shifted[12];
    // The call below takes no base vertex, so the offset goes into the indices, and the range
    // becomes five vertices from 2.
    for (int i = 0; i < 12; ++i)
        shifted[i] = std::uint16_t(fan[i] + 2);
    // The refused draw left the target cleared, so no Clear is needed.
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 5, 4, shifted, D3DFMT_INDEX16,
                                             corners, sizeof(ColourVertex)),
              D3D_OK);
    EXPECT_EQ(Target(device), expected);
    // Unbinds both buffers before releasing them, so that the device does not keep them alive.
    device->SetStreamSource(0, nullptr, 0);
    device->SetIndices(nullptr, 0);
    vertices->Release();
    indices->Release();

    // Sparse indices into a large buffer (vertices 3, 1500 and 2999 of 3000): only those
    // three are transformed, with the same picture as the triangle drawn directly.
    std::vector<ColourVertex> many(3000, ColourVertex{5, 5, 5, 0});
    // The filler vertices lie outside the view and are black, so fetching one of them by mistake
    // would change the picture.
    many[3] = corners[3];
    many[1500] = corners[4];
    many[2999] = corners[5];
    const std::uint32_t sparse[3] = {3, 1500, 2999};
    Clear(0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &corners[3], sizeof(ColourVertex)),
              D3D_OK);
    const std::vector<D3DCOLOR> direct = Target(device);
    Clear(0);
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3000, 1, sparse, D3DFMT_INDEX32,
                                             many.data(), sizeof(ColourVertex)),
              D3D_OK);
    EXPECT_EQ(Target(device), direct);
    // Guards against two equal but empty pictures.
    EXPECT_NE(Pixel(8, 3), 0xFF000000u);
}

// Creation checks: the declaration (stream 0 only), the program (a vertex shader the device
// accepts), the usage; handles are odd and never reused, and a deleted shader no longer
// draws.
TEST_F(VertexStageTest, VertexShadersAreCheckedAndHandlesAreOdd) {
    const std::vector<DWORD> code = Assemble(kPassThrough);
    DWORD first = 0, second = 0;
    ASSERT_EQ(device->CreateVertexShader(kColourDeclaration, code.data(), &first, 0), D3D_OK);
    ASSERT_EQ(device->CreateVertexShader(kColourDeclaration, code.data(), &second,
                                         D3DUSAGE_SOFTWAREPROCESSING),
              D3D_OK);
    // SetVertexShader takes both FVF codes and handles, and the low bit tells them apart.
    EXPECT_EQ(first & 1, 1u);
    EXPECT_EQ(second & 1, 1u);
    EXPECT_NE(first, second);

    const DWORD twice[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                           D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
    const DWORD secondStream[] = {D3DVSD_STREAM(1), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
    const std::vector<DWORD> pixel = Assemble("ps.1.1\nmov r0, v0\n");
    const std::vector<DWORD> noPosition = {D3DVS_VERSION(1, 1), 0x0000FFFF};
    // A marker value: the refused creations below have to leave it alone.
    DWORD handle = 7;
    EXPECT_EQ(device->CreateVertexShader(twice, code.data(), &handle, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexShader(secondStream, code.data(), &handle, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexShader(kColourDeclaration, pixel.data(), &handle, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexShader(kColourDeclaration, noPosition.data(), &handle, 0),
              D3DERR_INVALIDCALL); // oPos never written
    EXPECT_EQ(device->CreateVertexShader(kColourDeclaration, nullptr, &handle, 0),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexShader(nullptr, code.data(), &handle, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexShader(kColourDeclaration, code.data(), &handle, 0x8),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(handle, 7u);

    ASSERT_EQ(device->SetVertexShader(first), D3D_OK);
    ColourQuad(0xFF336699);
    EXPECT_EQ(Pixel(4, 4), 0xFF336699u);
    // first + 100 is odd as well, so it is refused as an unknown handle and not for its low bit.
    // The refused call leaves the old shader current.
    EXPECT_EQ(device->SetVertexShader(first + 100), D3DERR_INVALIDCALL);
    DWORD current = 0;
    device->GetVertexShader(&current);
    EXPECT_EQ(current, first);
    // Deleted while it is current. The handle then names nothing, and the draw below is refused;
    // that draw calls DrawPrimitiveUP itself because ColourQuad asserts success.
    ASSERT_EQ(device->DeleteVertexShader(first), D3D_OK);
    EXPECT_EQ(device->DeleteVertexShader(first), D3DERR_INVALIDCALL);
    const ColourVertex point{0, 0, 0.5f, 0xFFFFFFFF};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(point)),
              D3DERR_INVALIDCALL);
    DWORD third = 0;
    ASSERT_EQ(device->CreateVertexShader(kColourDeclaration, code.data(), &third, 0), D3D_OK);
    // With a reused handle, code still holding the deleted one would silently draw with the new
    // shader.
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);

    // Pixel shaders are checked and kept; none can be set.
    DWORD ps = 0;
    ASSERT_EQ(device->CreatePixelShader(pixel.data(), &ps), D3D_OK);
    EXPECT_EQ(ps & 1, 1u);
    // The refused call has to leave ps as it was, because the deletion below uses it for the
    // shader made first.
    EXPECT_EQ(device->CreatePixelShader(code.data(), &ps), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetPixelShader(ps), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DeletePixelShader(ps), D3D_OK);
    EXPECT_EQ(device->DeletePixelShader(ps), D3DERR_INVALIDCALL);
}

// The recorder keeps the matrices, constants and programs the device is given, in order.
TEST_F(VertexStageTest, RecorderKeepsTransformsConstantsAndPrograms) {
    // Constructed before the device calls, so that it sees all of them.
    d3d8_testing::CallRecorder recorder;
    // A translation by 5 along z, held in the fourth row, as Direct3D multiplies row vectors.
    const D3DXMATRIX view(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1);
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 10.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    const float constant[4] = {1, 2, 3, 4};
    device->SetVertexShaderConstant(7, constant, 1);
    MakeShader(kColourDeclaration, kPassThrough, D3DUSAGE_SOFTWAREPROCESSING);
    const auto transforms = recorder.CallsNamed("SetTransform");
    ASSERT_EQ(transforms.size(), 2u);
    EXPECT_EQ(transforms[0].args[0], D3DTS_VIEW);
    EXPECT_EQ(transforms[1].args[0], D3DTS_PROJECTION);
    ASSERT_EQ(transforms[1].data.size(), 64u);
    EXPECT_EQ(std::memcmp(transforms[1].data.data(), projection.m, 64), 0);
    const auto constants = recorder.CallsNamed("SetVertexShaderConstant");
    ASSERT_EQ(constants.size(), 1u);
    EXPECT_EQ(constants[0].args[0], 7u);
    ASSERT_EQ(constants[0].data.size(), 16u);
    EXPECT_EQ(std::memcmp(constants[0].data.data(), constant, 16), 0);
    const auto made = recorder.CallsNamed("CreateVertexShader");
    ASSERT_EQ(made.size(), 1u);
    // Argument 3 is the usage; the program itself is in data.
    EXPECT_EQ(made[0].args[3], D3DUSAGE_SOFTWAREPROCESSING);
    // Assembling the same source again gives the same tokens to compare with, end token included.
    const std::vector<DWORD> code = Assemble(kPassThrough);
    ASSERT_EQ(made[0].data.size(), code.size() * 4);
    EXPECT_EQ(std::memcmp(made[0].data.data(), code.data(), made[0].data.size()), 0);
}

// 96 constant registers; a declaration's constants are loaded each time its shader is set.
TEST_F(VertexStageTest, ConstantsFromCallsAndFromTheDeclaration) {
    const float red[4] = {1, 0, 0, 1};
    const float green[8] = {0, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(device->SetVertexShaderConstant(95, red, 1), D3D_OK);
    // Two registers from 95 would need c96. green holds eight floats, enough for both, so the
    // range alone is the reason for the refusal.
    EXPECT_EQ(device->SetVertexShaderConstant(95, green, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetVertexShaderConstant(0, nullptr, 1), D3DERR_INVALIDCALL);
    // D3DVSD_CONST(5, 1) announces one register starting at c5, and the four DWORDs after it are
    // its floats as raw bits.
    const DWORD declaration[] = {D3DVSD_STREAM(0),
                                 D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                 D3DVSD_CONST(5, 1),
                                 0x3F800000, // 1.0
                                 0x3F000000, // 0.5
                                 0,
                                 0x3F800000,
                                 D3DVSD_END()};
    const DWORD shader = MakeShader(declaration, "vs.1.1\nmov oPos, v0\nmov oD0, c5\n");
    ASSERT_EQ(device->SetVertexShaderConstant(5, green, 1), D3D_OK);
    ASSERT_EQ(device->SetVertexShader(shader), D3D_OK); // loads (1, 0.5, 0, 1) into c5
    // The program reads no colour from the vertices, so the quad's own does not matter. c5 gives
    // red 255 and green 0.5 * 255, rounded to 128 or 0x80.
    ColourQuad(0);
    EXPECT_EQ(Pixel(8, 8), 0xFFFF8000u);
    // A later call replaces the declaration's value, and the new one lasts until the shader is set
    // again.
    ASSERT_EQ(device->SetVertexShaderConstant(5, green, 1), D3D_OK);
    ColourQuad(0);
    EXPECT_EQ(Pixel(8, 8), 0xFF00FF00u);
    // Goes through fixed function and back, so the second SetVertexShader is a real change of
    // shader and reloads c5.
    ASSERT_EQ(device->SetVertexShader(kColourFvf), D3D_OK);
    ASSERT_EQ(device->SetVertexShader(shader), D3D_OK);
    ColourQuad(0);
    EXPECT_EQ(Pixel(8, 8), 0xFFFF8000u);
}

// Shaders in clip space: oFog.x is the vertex fog factor, and user clip planes cut in clip
// space (here the program shifts every vertex right by half the target).
TEST_F(VertexStageTest, ShaderFogAndClipPlanesWorkInClipSpace) {
    const DWORD shader = MakeShader(kColourDeclaration, "vs.1.1\n"
                                                        "add oPos, v0, c0\n"
                                                        "mov oD0, v1\n"
                                                        "mov oFog.x, c1.x\n");
    // Two registers in a row: c0 moves the quad's left edge from clip x -1 to -0.5, and c1.x is
    // the fog factor, the same for the whole quad.
    const float shift[8] = {0.5f, 0, 0, 0, 0.25f, 0, 0, 0};
    device->SetVertexShaderConstant(0, shift, 2);
    device->SetVertexShader(shader);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    // The fog takes the remaining 0.75: 0.75 * 255 is 191, or 0xBF, in red, next to 0x40 of blue.
    device->SetRenderState(D3DRS_FOGCOLOR, 0x00FF0000);
    ColourQuad(0xFF0000FF);
    // 0.25 of the vertex colour: 64 of 255, the rest fog.
    EXPECT_EQ(Pixel(12, 8), 0xFFBF0040u);
    EXPECT_EQ(Pixel(3, 8), 0xFF000000u); // shifted away
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    // The plane is dotted with the clip position, so x itself is the distance and w plays no part.
    const float keepRight[4] = {1, 0, 0, 0}; // clip x >= 0
    device->SetClipPlane(0, keepRight);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
    // The fogged quad covers the same pixels and would hide the cut.
    Clear(0);
    ColourQuad(0xFF0000FF);
    // The shifted quad covers clip x from -0.5; the plane keeps x >= 0 (screen 8 on).
    EXPECT_EQ(Pixel(7, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(8, 8), 0xFF0000FFu);
}

// On a mixed device a shader draws only in the mode it was made for; a hardware device
// refuses the software-processing usage.
TEST_F(VertexStageTest, ProcessingModesOfShaders) {
    // A copy of the default profile with one capability added, which the hardware and mixed
    // devices below rely on.
    d3d8_internal::AdapterProfile profile = d3d8_internal::DefaultAdapterProfile();
    profile.caps.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    d3d8_testing::ScopedAdapterProfile scoped(profile);
    IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    const std::vector<DWORD> code = Assemble(kPassThrough);
    for (DWORD flags : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING}) {
        D3DPRESENT_PARAMETERS p = d3d8_test::WindowedParameters(16, 16);
        IDirect3DDevice8* other = nullptr;
        ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, &p, &other), D3D_OK);
        DWORD hardware = 0, software = 0;
        EXPECT_EQ(other->CreateVertexShader(kColourDeclaration, code.data(), &hardware, 0), D3D_OK);
        // Kept rather than checked here, because the expected result depends on the device:
        // refused on hardware, accepted on mixed.
        const HRESULT made = other->CreateVertexShader(kColourDeclaration, code.data(), &software,
                                                       D3DUSAGE_SOFTWAREPROCESSING);
        // One point is enough, as only the result of the draw is checked, not the picture.
        const ColourVertex point{0, 0, 0.5f, 0xFFFFFFFF};
        if (flags == D3DCREATE_HARDWARE_VERTEXPROCESSING) {
            EXPECT_EQ(made, D3DERR_INVALIDCALL);
            other->SetVertexShader(hardware);
            EXPECT_EQ(other->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(point)), D3D_OK);
        } else {
            ASSERT_EQ(made, D3D_OK);
            // FALSE is hardware processing and TRUE software. In either mode one of the two
            // shaders draws and the other is refused, and it is the draw's result that shows this,
            // so both are set and drawn in each round.
            for (BOOL mode : {FALSE, TRUE}) {
                other->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, mode);
                other->SetVertexShader(hardware);
                EXPECT_EQ(other->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(point)),
                          mode ? D3DERR_INVALIDCALL : D3D_OK);
                other->SetVertexShader(software);
                EXPECT_EQ(other->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(point)),
                          mode ? D3D_OK : D3DERR_INVALIDCALL);
            }
        }
        other->Release();
    }
    direct3d->Release();
}

// A turned, lit, textured box in perspective, drawn by fixed function and by a vs.1.1
// program doing the same transform and directional light: the same pixels are covered,
// with the same texels, and the colours agree to within rounding.
TEST_F(VertexStageTest, ShaderDrawsMatchTheFixedFunctionTransform) {
    D3DPRESENT_PARAMETERS p = d3d8_test::WindowedParameters(64, 64);
    p.EnableAutoDepthStencil = TRUE;
    // The states this test needs are set after Create, which sets up the device anew for the 64 by
    // 64 target.
    Create(d3d8_internal::DefaultAdapterProfile(), p);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    std::vector<std::uint32_t> checker(8 * 8);
    // A texel is white where row plus column is odd. Neither colour is black, so a lit texel can
    // be told from the cleared target below.
    for (int i = 0; i < 64; ++i)
        checker[std::size_t(i)] = ((i / 8 + i % 8) % 2) ? 0xFFFFFFFF : 0xFF4080C0;
    IDirect3DTexture8* texture = MakeTexture(8, 8, D3DFMT_A8R8G8B8, checker);
    device->SetTexture(0, texture);
    // Texture times light, so both the texels and the lighting have to agree.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);

    // Three faces of a unit box seen from a corner.
    std::vector<MeshVertex> box;
    // Adds one flat face as two triangles, 0 1 2 and 0 2 3, from corners given in order round the
    // face, with one normal for its six vertices. The order of the corners matters because culling
    // is on. Three faces make 18 vertices.
    const auto face = [&](const float(&c)[4][3], float nx, float ny, float nz) {
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            box.push_back({c[i][0], c[i][1], c[i][2], nx, ny, nz, uv[i][0], uv[i][1]});
        }
    };
    face({{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, 0, 0, -1);
    face({{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}, 0, 1, 0);
    face({{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, -1, 0, 0);

    D3DXMATRIX world, turn, view, projection, worldView, all;
    D3DXMatrixRotationY(&world, 0.6f);
    D3DXMatrixRotationX(&turn, 0.4f);
    // Row vectors meet the left matrix first, so the box turns about y and then about x.
    D3DXMatrixMultiply(&world, &world, &turn);
    view = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 4, 1);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 20.0f);
    D3DXMatrixMultiply(&worldView, &world, &view);
    D3DXMatrixMultiply(&all, &worldView, &projection);

    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0.3f, -0.5f, 0.8f};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    // Only the diffuse part is set, and it is white, so a lit colour is the cosine between normal
    // and light, or 0 when that is negative.
    const D3DMATERIAL8 material{{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetVertexShader(kMeshFvf);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(box.size() / 3), box.data(),
                                      sizeof(MeshVertex)),
              D3D_OK);
    const std::vector<D3DCOLOR> fixed = Target(device);

    // The program: clip position by the transposed matrix, the world normal against the
    // light (view is a translation, so world space lights as camera space does).
    const DWORD shader = MakeShader(kMeshDeclaration, "vs.1.1\n"
                                                      "m4x4 oPos, v0, c0\n"
                                                      "m3x3 r1, v1, c4\n"
                                                      "dp3 r0.x, r1, c7\n"
                                                      "max r0.x, r0.x, c8.x\n"
                                                      "mul oD0.xyz, r0.x, c8.y\n"
                                                      "mov oD0.w, c8.y\n"
                                                      "mov oT0.xy, v2\n");
    // m4x4 dots the vector with each register, while D3DX matrices take row vectors on the left
    // and so dot them with the columns. Transposing puts the columns into the registers.
    D3DXMATRIX transposed, worldTransposed;
    D3DXMatrixTranspose(&transposed, &all);
    // The world matrix is a pure rotation, so it can turn the normals as it is, without an
    // inverse.
    D3DXMatrixTranspose(&worldTransposed, &world);
    // The light's direction reversed, since the dot product needs the vector towards the light.
    // Its length is about 0.99 and not 1, so it is normalised.
    D3DXVECTOR3 toLight(-0.3f, 0.5f, -0.8f);
    D3DXVec3Normalize(&toLight, &toLight);
    // c0 to c3 take positions to clip space, c4 to c6 turn normals, and c7 points to the light. c8
    // supplies 0 as the lower limit for max, and 1 for the colour scale and alpha.
    const float constants[9][4] = {
        {transposed._11, transposed._12, transposed._13, transposed._14},
        {transposed._21, transposed._22, transposed._23, transposed._24},
        {transposed._31, transposed._32, transposed._33, transposed._34},
        {transposed._41, transposed._42, transposed._43, transposed._44},
        {worldTransposed._11, worldTransposed._12, worldTransposed._13, 0},
        {worldTransposed._21, worldTransposed._22, worldTransposed._23, 0},
        {worldTransposed._31, worldTransposed._32, worldTransposed._33, 0},
        {toLight.x, toLight.y, toLight.z, 0},
        {0, 1, 0, 0}};
    device->SetVertexShaderConstant(0, constants, 9);
    device->SetVertexShader(shader);
    // Depth is cleared too, so the first box cannot affect the second.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(box.size() / 3), box.data(),
                                      sizeof(MeshVertex)),
              D3D_OK);
    const std::vector<D3DCOLOR> programmed = Target(device);

    int covered = 0, coverageDiffers = 0, worst = 0;
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        // A pixel counts as covered if its colour is not black, alpha left out.
        const bool a = (fixed[i] & 0xFFFFFF) != 0, b = (programmed[i] & 0xFFFFFF) != 0;
        covered += a;
        coverageDiffers += a != b;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = int(fixed[i] >> shift & 0xFF) - int(programmed[i] >> shift & 0xFF);
            worst = std::max(worst, std::abs(d));
        }
    }
    // Ensures that there is a picture to compare: more than 600 of the 4096 pixels.
    EXPECT_GT(covered, 600);
    EXPECT_EQ(coverageDiffers, 0);
    EXPECT_LE(worst, 1);
    // Unbound first, so the device does not hold the texture after its release.
    device->SetTexture(0, nullptr);
    texture->Release();
}

} // namespace
