// The texture creators that take their picture from CGraphicLoader: an entry of the image
// archive, or an image file decoded by a plug-in.

#include <string>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "graphics/d3d_text.h"
#include "graphics/device.h"
#include "graphics/graphic_loader.h"
#include "graphics/texture.h"
#include "graphics/texture_creation.h"

namespace {

// A null callback is accepted here, so the loading steps can report progress without testing it
// themselves.
void Step(ProgressCallback progress) {
    if (progress != nullptr) progress(0);
}

// Passing a null pointer to %s is undefined, so a missing name is logged as an empty string.
const char* Text(const char* text) {
    return text != nullptr ? text : "";
}

// The steps after a successful load: the size negotiation, the loader's pixels into a
// temporary surface of the requested size, and from there into the backup.
void FillFromLoader(CTexture* texture, CGraphicLoader* loader, int alpha,
                    ProgressCallback progress) {
    int width = 0;
    int height = 0;
    loader->GetSize(&width, &height);
    Log("(%d x %d) / ", width, height);
    Step(progress);
    TextureCreation::Begin(texture, width, height,
                           alpha != 0 ? GetAlphaTextureFormat() : GetTextureFormat());
    // No surface exists yet at this point, so a refused size can leave at once with nothing to
    // release.
    if (TextureCreation::Negotiate(texture, progress, false) == 0) return;

    IDirect3DDevice8* device = GetDevice();
    IDirect3DSurface8* surface = nullptr;
    // Without a device an error code stands in for the call's result, so both cases end in the one
    // failure branch below.
    const HRESULT made =
        device != nullptr
            ? device->CreateImageSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                         texture->GetFormat(), &surface)
            : D3DERR_INVALIDCALL;
    if (FAILED(made)) {
        Log("エラー : テンポラリサーフェイスの生成に失敗 [%s]\n", GetD3DErrorText(made, nullptr));
        TextureCreation::Fail(texture);
        return;
    }
    Step(progress);
    // Stays false on every failing path below, so the single Release and the single Fail after the
    // branches serve them all.
    bool filled = false;
    D3DLOCKED_RECT locked{};
    if (FAILED(surface->LockRect(&locked, nullptr, 0))) {
        Log("エラー : サーフェイスのロックに失敗\n");
    } else {
        Step(progress);
        const int copied =
            loader->CopyToSurface(locked.pBits, locked.Pitch, texture->GetFormat(), progress);
        // The lock ends before the result is tested: a failed copy must not leave the surface
        // locked, and ContentFrom gets it unlocked.
        surface->UnlockRect();
        if (copied == 0) {
            Log("エラー : サーフェイスへのデータ展開に失敗\n");
        } else {
            Step(progress);
            // The backup has to be there before ContentFrom can put the pixels into it; a zero
            // here skips that step.
            filled = TextureCreation::Backup(texture) != 0;
            if (filled) {
                Step(progress);
                filled = TextureCreation::ContentFrom(texture, surface) != 0;
            }
        }
    }
    // The surface only carries the pixels across, so it goes on success and failure alike.
    surface->Release();
    if (!filled) {
        TextureCreation::Fail(texture);
        return;
    }
    TextureCreation::Finish(texture);
    Step(progress);
}

} // namespace

CTexture* CreateTextureFromArchive(const char* archive, const char* entry, int alpha,
                                   ProgressCallback progress) {
    // The object is returned whatever happens, so a non-null result does not prove that a picture
    // was loaded. When the loader reports an error, none of the TextureCreation steps run on it.
    auto* texture = new CTexture();
    Log("\"%s\" ( \"%s\" ) / ", Text(entry), Text(archive));
    SetCurrentDirectoryToExe();
    CGraphicLoader* loader = CreateGraphicLoader();
    // The loader answers with an error text, or with null on success, so the else branch is the
    // successful one.
    if (const char* error = loader->LoadFromArchive(archive, entry, progress)) {
        Log("エラー : %s\n", error);
    } else {
        FillFromLoader(texture, loader, alpha, progress);
    }
    loader->Release();
    return texture;
}

CTexture* CreateTextureFromImageFile(const char* file, const char* pluginFolder, int alpha,
                                     ProgressCallback progress) {
    auto* texture = new CTexture();
    SetCurrentDirectoryToExe();
    // A copy: the folder's static buffer is overwritten by the next call.
    const std::string folder = pluginFolder != nullptr ? pluginFolder : GetExeDirectory();
    CGraphicLoader* loader = CreateGraphicLoader();
    if (const char* error = loader->LoadFromFile(file, folder.c_str(), progress)) {
        Log("エラー : %s\n", error);
    } else {
        FillFromLoader(texture, loader, alpha, progress);
    }
    // Released only after FillFromLoader, which still reads the size and the pixels from the
    // loader.
    loader->Release();
    return texture;
}
