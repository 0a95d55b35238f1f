// The Direct3D object: the adapter as the profile describes it, and device creation.

#include <algorithm>
#include <cstring>

#include "d3d8/d3d8_testing.h"
#include "device.h"
#include "formats.h"

namespace d3d8_internal {

// Answers questions about one adapter from a stored profile and creates devices on it.
// Direct3DCreate8 takes the current adapter, fills in a missing desktop size and hands the adapter
// to a Direct3D object, whose queries read profile_ and faults_ without changing them.
// CreateDevice checks the caller's parameters against the same format and mode lists that the
// queries use. Flags in the faults make particular calls fail even when their arguments are good.
bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

HRESULT ValidatePresentParameters(const AdapterProfile& profile, const D3DPRESENT_PARAMETERS& p) {
    // A BackBufferCount of 0 passes here, and CreateDevice turns it into 1 afterwards. The size
    // limits hold for windowed devices too, which are not compared with the mode list.
    if (p.BackBufferCount > 1 || p.MultiSampleType != D3DMULTISAMPLE_NONE ||
        p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC ||
        p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferWidth > kMaxSurfaceSize ||
        p.BackBufferHeight > kMaxSurfaceSize) {
        return D3DERR_INVALIDCALL;
    }
    if (!Contains(profile.renderTargetFormats, p.BackBufferFormat)) return D3DERR_INVALIDCALL;
    if (p.Windowed) {
        // A windowed back buffer has the desktop's format.
        if (p.BackBufferFormat != profile.desktop.Format) return D3DERR_INVALIDCALL;
    } else {
        const bool modeExists =
            std::any_of(profile.modes.begin(), profile.modes.end(), [&](const D3DDISPLAYMODE& m) {
                // A full-screen back buffer must match a listed mode in size and format. A refresh
                // rate of 0 accepts such a mode at whatever rate it has, while 75 needs one listed
                // at 75.
                return m.Width == p.BackBufferWidth && m.Height == p.BackBufferHeight &&
                       m.Format == p.BackBufferFormat &&
                       (p.FullScreen_RefreshRateInHz == 0 ||
                        m.RefreshRate == p.FullScreen_RefreshRateInHz);
            });
        if (!modeExists) return D3DERR_INVALIDCALL;
    }
    if (p.EnableAutoDepthStencil && !Contains(profile.depthFormats, p.AutoDepthStencilFormat)) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

Direct3D::Direct3D(InstalledAdapter adapter)
    : profile_(std::move(adapter.profile)), faults_(std::move(adapter.faults)) {}

ULONG Direct3D::AddRef() {
    return ++refs_;
}

ULONG Direct3D::Release() {
    if (refs_ == 0) return 0;
    const ULONG left = --refs_;
    // The call is recorded before the delete, and the count is returned from a local, since no
    // member may be read once the object is gone.
    Record("Direct3D.Release", {left}, D3D_OK);
    if (left == 0) delete this;
    return left;
}

// The one adapter is number 0, which is why the other methods turn down any higher number.
UINT Direct3D::GetAdapterCount() {
    return 1;
}

HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD flags,
                                       D3DADAPTER_IDENTIFIER8* identifier) {
    auto result = [&]() -> HRESULT {
        if (adapter != 0 || identifier == nullptr || faults_->identifierFails) {
            return D3DERR_INVALIDCALL;
        }
        // The clear zeroes the fields not set below and, as each copy stops one byte short of its
        // buffer, leaves both strings terminated even when they are cut short.
        std::memset(identifier, 0, sizeof(*identifier));
        std::strncpy(identifier->Driver, profile_.driver.c_str(), sizeof(identifier->Driver) - 1);
        std::strncpy(identifier->Description, profile_.description.c_str(),
                     sizeof(identifier->Description) - 1);
        identifier->DriverVersion.u.HighPart = LONG(profile_.driverVersionHigh);
        identifier->DriverVersion.u.LowPart = profile_.driverVersionLow;
        identifier->VendorId = profile_.vendorId;
        identifier->DeviceId = profile_.deviceId;
        identifier->WHQLLevel = (flags & D3DENUM_NO_WHQL_LEVEL) ? 0 : profile_.whqlLevel;
        return D3D_OK;
    }();
    return Record("GetAdapterIdentifier", {adapter, flags}, result);
}

UINT Direct3D::GetAdapterModeCount(UINT adapter) {
    return adapter == 0 ? UINT(profile_.modes.size()) : 0;
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) {
    if (adapter != 0 || out == nullptr || mode >= profile_.modes.size()) {
        return D3DERR_INVALIDCALL;
    }
    *out = profile_.modes[mode];
    return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) {
    if (adapter != 0 || out == nullptr || faults_->displayModeFails) return D3DERR_INVALIDCALL;
    *out = profile_.desktop;
    return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) {
    // Bad arguments give D3DERR_INVALIDCALL, while a well-formed question whose answer is no gives
    // D3DERR_NOTAVAILABLE.
    if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) {
        return D3DERR_INVALIDCALL;
    }
    if (!Contains(profile_.renderTargetFormats, backBufferFormat)) return D3DERR_NOTAVAILABLE;
    if (windowed) return displayFormat == profile_.desktop.Format ? D3D_OK : D3DERR_NOTAVAILABLE;
    const bool listed =
        std::any_of(profile_.modes.begin(), profile_.modes.end(),
                    [&](const D3DDISPLAYMODE& m) { return m.Format == displayFormat; });
    return listed ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) {
    auto result = [&]() -> HRESULT {
        if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) {
            return D3DERR_INVALIDCALL;
        }
        const bool displayFormat =
            adapterFormat == profile_.desktop.Format ||
            std::any_of(profile_.modes.begin(), profile_.modes.end(),
                        [&](const D3DDISPLAYMODE& m) { return m.Format == adapterFormat; });
        if (!displayFormat) return D3DERR_NOTAVAILABLE;
        // A depth-stencil question is settled here, whatever the resource type or the other usage
        // bits say.
        if (usage & D3DUSAGE_DEPTHSTENCIL) {
            return Contains(profile_.depthFormats, checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        // Render-target usage is an extra condition and not yet an answer: a render-target texture
        // must also be in the texture list tested below.
        if ((usage & D3DUSAGE_RENDERTARGET) &&
            !Contains(profile_.renderTargetFormats, checkFormat)) {
            return D3DERR_NOTAVAILABLE;
        }
        switch (resourceType) {
        case D3DRTYPE_TEXTURE:
            return Contains(profile_.textureFormats, checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        case D3DRTYPE_SURFACE:
            // Surfaces accept what IsColourFormat accepts, without asking the profile's texture or
            // render-target lists; depth formats must be in the profile.
            return IsColourFormat(checkFormat) || Contains(profile_.depthFormats, checkFormat)
                       ? D3D_OK
                       : D3DERR_NOTAVAILABLE;
        case D3DRTYPE_VERTEXBUFFER:
            return checkFormat == D3DFMT_VERTEXDATA ? D3D_OK : D3DERR_NOTAVAILABLE;
        case D3DRTYPE_INDEXBUFFER:
            return checkFormat == D3DFMT_INDEX16 || checkFormat == D3DFMT_INDEX32
                       ? D3D_OK
                       : D3DERR_NOTAVAILABLE;
        default:
            return D3DERR_NOTAVAILABLE; // no cube or volume textures
        }
    }();
    return Record("CheckDeviceFormat",
                  {adapter, type, adapterFormat, usage, resourceType, checkFormat}, result);
}

// Device type, surface format and windowing play no part, since D3DMULTISAMPLE_NONE is the one
// type reported as available; ValidatePresentParameters refuses the others as well.
HRESULT Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE, D3DFORMAT, BOOL,
                                             D3DMULTISAMPLE_TYPE multiSample) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    return multiSample == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// Each format is looked up in its own list, and no pairing of two listed formats is ruled out.
HRESULT Direct3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE, D3DFORMAT,
                                         D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    return Contains(profile_.renderTargetFormats, renderTargetFormat) &&
                   Contains(profile_.depthFormats, depthStencilFormat)
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
    auto result = [&]() -> HRESULT {
        if (adapter != 0 || caps == nullptr || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) {
            return D3DERR_INVALIDCALL;
        }
        if (faults_->capsFail) return D3DERR_NOTAVAILABLE;
        *caps = profile_.caps;
        // The profile holds one set of caps, so the type asked for is written over the copy; the
        // HAL and REF answers differ only in this field.
        caps->DeviceType = type;
        return D3D_OK;
    }();
    return Record("GetDeviceCaps", {adapter, type}, result);
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                               DWORD behaviourFlags, D3DPRESENT_PARAMETERS* parameters,
                               IDirect3DDevice8** device) {
    auto result = [&]() -> HRESULT {
        // Once the pointer is known to be there, the output is cleared before the remaining
        // checks, so that a refusal further down leaves the caller with null.
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter != 0 || parameters == nullptr ||
            (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) {
            return D3DERR_INVALIDCALL;
        }
        // Exactly one processing flag must be given: comparing the masked bits with each single
        // flag refuses both none and a combination.
        const DWORD processing = behaviourFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                                   D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                                   D3DCREATE_MIXED_VERTEXPROCESSING);
        if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
            processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
            processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
            return D3DERR_INVALIDCALL;
        }
        const DWORD devCaps = profile_.caps.DevCaps;
        // Mixed processing counts as hardware here, so it too needs D3DDEVCAPS_HWTRANSFORMANDLIGHT
        // and is refused for a reference device.
        const bool hardware = processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        const bool pure = (behaviourFlags & D3DCREATE_PUREDEVICE) != 0;
        if (type == D3DDEVTYPE_REF && (hardware || pure)) return D3DERR_INVALIDCALL;
        if (hardware && !(devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) return D3DERR_INVALIDCALL;
        if (pure && (!hardware || !(devCaps & D3DDEVCAPS_PUREDEVICE))) return D3DERR_INVALIDCALL;
        // Index into createDeviceFails: 0 for pure, 1 for other hardware or mixed processing, 2
        // for software, 3 for reference. A HAL device with mixed processing and no pure flag gives
        // 1.
        const int kind = type == D3DDEVTYPE_REF ? 3 : !hardware ? 2 : pure ? 0 : 1;
        if (faults_->createDeviceFails[kind]) return D3DERR_NOTAVAILABLE;
        if (ValidatePresentParameters(profile_, *parameters) != D3D_OK) return D3DERR_INVALIDCALL;
        // This writes to the caller's structure before the Device is built from it, so both see
        // the count in use.
        if (parameters->BackBufferCount == 0) parameters->BackBufferCount = 1;
        // Worked out after ValidatePresentParameters, which bounds both sides. A 640 by 480 buffer
        // at 4 bytes a pixel needs 1228800 bytes.
        const UINT bytes = parameters->BackBufferWidth * parameters->BackBufferHeight *
                           BytesPerPixel(parameters->BackBufferFormat);
        if (bytes > profile_.textureMemoryBytes) return D3DERR_OUTOFVIDEOMEMORY;
        *device = new Device(this, type, behaviourFlags, *parameters,
                             MakePresenter(focusWindow, *parameters));
        return D3D_OK;
    }();
    return Record("CreateDevice",
                  {adapter, type, Given(focusWindow), behaviourFlags, Given(parameters)}, result);
}

} // namespace d3d8_internal

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    d3d8_internal::InstalledAdapter adapter = d3d8_internal::CurrentAdapter();
    if (sdkVersion != D3D_SDK_VERSION || adapter.faults->direct3DCreateFails) return nullptr;
    D3DDISPLAYMODE& desktop = adapter.profile.desktop;
    // If either side is zero, both are taken from the screen, so width and height come from the
    // same source. This has to precede the move into the Direct3D object.
    if (desktop.Width == 0 || desktop.Height == 0) {
        desktop.Width = UINT(GetSystemMetrics(SM_CXSCREEN));
        desktop.Height = UINT(GetSystemMetrics(SM_CYSCREEN));
    }
    // The caller gives the object up through Release, which deletes it when the count reaches
    // zero.
    return new d3d8_internal::Direct3D(std::move(adapter));
}
