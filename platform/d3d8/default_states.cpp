// Direct3D 8's documented default render and texture-stage states.

#include <bit>

#include "device.h"

namespace d3d8_internal {
namespace {

// Fills the tables of render states and texture-stage states that a device starts from and returns
// to on a reset. Both functions clear the whole table to zero and then write the entries listed
// here, so a state that is not listed reads back as 0. The tables hold DWORDs, so float-valued
// states go through Bits, which keeps the bit pattern instead of converting: 1.0f is stored as
// 0x3F800000, not as 1.
DWORD Bits(float value) {
    return std::bit_cast<DWORD>(value);
}

} // namespace

// The depth test starts on only when the device made its own depth buffer; without one,
// D3DRS_ZENABLE begins as D3DZB_FALSE.
void DefaultRenderStates(RenderStates& s, bool autoDepthStencil) {
    s.fill(0);
    s[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    s[D3DRS_FILLMODE] = D3DFILL_SOLID;
    s[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    s[D3DRS_ZWRITEENABLE] = TRUE;
    s[D3DRS_LASTPIXEL] = TRUE;
    s[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    s[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    s[D3DRS_CULLMODE] = D3DCULL_CCW;
    s[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    s[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    s[D3DRS_FOGSTART] = Bits(0.0f);
    s[D3DRS_FOGEND] = Bits(1.0f);
    s[D3DRS_FOGDENSITY] = Bits(1.0f);
    s[D3DRS_STENCILFAIL] = 1; // D3DSTENCILOP_KEEP
    s[D3DRS_STENCILZFAIL] = 1;
    s[D3DRS_STENCILPASS] = 1;
    s[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    s[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    s[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    s[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    s[D3DRS_CLIPPING] = TRUE;
    s[D3DRS_LIGHTING] = TRUE;
    s[D3DRS_COLORVERTEX] = TRUE;
    s[D3DRS_LOCALVIEWER] = TRUE;
    s[D3DRS_DIFFUSEMATERIALSOURCE] = 1;  // D3DMCS_COLOR1
    s[D3DRS_SPECULARMATERIALSOURCE] = 2; // D3DMCS_COLOR2
    s[D3DRS_POINTSIZE] = Bits(1.0f);
    s[D3DRS_POINTSIZE_MIN] = Bits(0.0f);
    s[D3DRS_POINTSCALE_A] = Bits(1.0f);
    s[D3DRS_POINTSCALE_B] = Bits(0.0f);
    s[D3DRS_POINTSCALE_C] = Bits(0.0f);
    s[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    s[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    s[D3DRS_PATCHSEGMENTS] = Bits(1.0f);
    s[D3DRS_POINTSIZE_MAX] = Bits(64.0f);
    // One bit for each of red, green, blue and alpha, so all four channels are written.
    s[D3DRS_COLORWRITEENABLE] = 0xF;
    s[D3DRS_TWEENFACTOR] = Bits(0.0f);
    s[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    s[D3DRS_POSITIONORDER] = 3; // D3DORDER_CUBIC
    s[D3DRS_NORMALORDER] = 1;   // D3DORDER_LINEAR
}

// Only stage 0 starts active, modulating the texture with the current colour and taking alpha from
// the texture. The later stages start at D3DTOP_DISABLE, so a texture bound there has no effect
// until its operations are set.
void DefaultStageStates(StageStates& states) {
    for (int stage = 0; stage < kMaxStages; ++stage) {
        auto& s = states[stage];
        s.fill(0);
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage reads the coordinate set of its own number, so stage 1 uses set 1.
        s[D3DTSS_TEXCOORDINDEX] = DWORD(stage);
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        s[D3DTSS_MAXANISOTROPY] = 1;
        s[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
}

} // namespace d3d8_internal
