// CTexture, the engine's texture, and the texture module that lists every texture.
//
// A texture is one Direct3D texture of one level in the default pool (the video texture,
// lost with the device) and a system-memory copy of the same size and format (the backup),
// from which the video texture is refilled after a device reset. All CPU access (locks,
// fills, saves, copies from surfaces) goes to the backup; Update uploads it. Creators always
// return the object, also when they failed: callers test IsValid. Texture coordinates are
// taken over the requested size, so a texture halved to fit video memory still maps the
// image's own coordinates.
//
// The module also keeps the two offsets of every 2D drawing routine: the texel offset added
// to source rectangles and the screen offset added to vertex positions. Main thread only.
#pragma once

#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/float_geometry.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "frame/progress.h"

class CSurface;

class CTexture : public CListBase {
public:
    // Links the object at the head of the texture list (walks meet the newest first); all
    // fields 0.
    CTexture();
    // Releases both textures, takes the bytes this texture counted off the video-memory
    // counter and clears every device stage slot that holds it.
    ~CTexture() override;

    // Releases the video texture.
    virtual void OnLostDevice();
    // Makes a valid texture's video texture again: a render target comes back empty, any
    // other texture is refilled from its backup. A failure leaves the texture without a
    // video texture, not valid and no render target (its bytes leave the counter).
    virtual void OnResetDevice();
    // A new backup of the actual size and format: 1, or 0 with none.
    virtual int CreateBackup();
    // The surface's picture scaled by the nearest texel from the requested into the actual
    // size of the backup, then Update. Null on success, else an error text (static, the next
    // failure overwrites it). The surface must be of the texture's format.
    virtual const char* CopyFromD3DSurface(IDirect3DSurface8* surface);
    virtual int GetWidth(); // the actual size, after the device's rounding and any halving
    virtual int GetHeight();
    virtual int GetRequestWidth(); // the size the image or the caller asked for
    virtual int GetRequestHeight();
    virtual float GetInvWidth(); // 1 / requested size, for texture coordinates
    virtual float GetInvHeight();
    virtual D3DFORMAT GetFormat();
    // The video texture, without a reference added; null while there is none.
    virtual IDirect3DTexture8* GetTexture();
    // A render-target texture becomes the device's render target (with no depth surface):
    // 1, or 0 for other textures and on a device failure (logged).
    virtual int SetRenderTarget();
    // Locks the whole backup: 1 with bits and pitch written. 0 when not valid, when the
    // backup is already locked through this texture (that lock stays) or the lock failed.
    virtual int Lock(void** bits, int* pitch);
    virtual void Unlock(); // only when Lock holds the backup
    // Uploads the whole backup into the video texture (logged on failure).
    virtual void Update();
    // Copies of the rectangle (left, top)-(right, bottom) of the source to (dstX, dstY) of
    // the destination, clipped to both. These three go between this texture's video texture
    // and the current render target or back buffer 0, so a device reset shows the backup
    // again.
    virtual void CopyToRenderTarget(int dstX, int dstY, int left, int top, int right, int bottom);
    virtual void CopyFromRenderTarget(int dstX, int dstY, int left, int top, int right, int bottom);
    virtual void CopyFromBackBuffer(int dstX, int dstY, int left, int top, int right, int bottom);
    // From a surface of the same format into the backup, then Update (also when nothing
    // could be copied).
    virtual void CopyFromSurface(int dstX, int dstY, int left, int top, int right, int bottom,
                                 CSurface* surface);

    // One textured quad at once: `z` is the priority (z / 65536 on the vertices), `colour`
    // the ARGB colour of all four corners, `blend` a blend mode 0-7 (3, Sub, through the
    // effect pass). Destinations pass through unchanged (a reversed one mirrors); an
    // invalid texture draws and counts nothing.
    virtual void DrawF(const CFloatRect* dst, float z, const CFloatRect* src, D3DCOLOR colour,
                       int blend);
    virtual void Draw(const RECT* dst, float z, const RECT* src, D3DCOLOR colour, int blend);
    // Turned about the destination's centre: 65536 units a turn, a positive angle clockwise
    // on the screen.
    virtual void DrawRotateF(const CFloatRect* dst, float z, const CFloatRect* src, int angle,
                             D3DCOLOR colour, int blend);
    virtual void DrawRotate(const RECT* dst, float z, const RECT* src, int angle, D3DCOLOR colour,
                            int blend);
    // Four corners mapped to the source's top-left, top-right, bottom-right, bottom-left.
    virtual void DrawQuadF(const CFloatPoint corners[4], float z, const CFloatRect* src,
                           D3DCOLOR colour, int blend);
    virtual void DrawQuad(const int corners[8], float z, const RECT* src, D3DCOLOR colour,
                          int blend);

    // Bytes of the video texture and the backup together (x 8 for formats 21 and 22, x 4 for
    // 23-26, x 2 for any other format: the log line's figure).
    virtual int GetMemorySize();
    virtual int IsValid(); // 1 once a creator finished; 0 after a failed reset
    // The backup as a 24-bit bottom-up BMP file: 1 when the whole file was written; 0 when
    // not valid, not lockable, of a format other than 21-26 and 30, or the file could not
    // be written.
    virtual int SaveToBMP(const char* fileName);
    // Fills the backup (not the video texture: Update uploads it). r = g = b sets every byte
    // to r, so 0 is transparent black and 0xFFFFFF opaque white in every format; any other
    // colour is written opaque in the texture's format.
    virtual void FillColor(D3DCOLOR colour);

protected:
    std::int32_t renderTarget_ = 0;
    std::int32_t lockResult_ = 0;
    std::int32_t valid_ = 0;
    IDirect3DTexture8* texture_ = nullptr; // owned; default pool
    IDirect3DTexture8* backup_ = nullptr;  // owned; system memory
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
    std::int32_t requestWidth_ = 0;
    std::int32_t requestHeight_ = 0;
    float invWidth_ = 0.0f;
    float invHeight_ = 0.0f;

private:
    friend CTexture* CreateTextureFromFile(const char*, D3DCOLOR, int, ProgressCallback);
    friend CTexture* CreateTextureFromArchive(const char*, const char*, int, ProgressCallback);
    friend CTexture* CreateTextureFromImageFile(const char*, const char*, int, ProgressCallback);
    friend CTexture* CreateTexture(int, int, int, ProgressCallback);
    friend CTexture* CreateMediaTexture(int, int, ProgressCallback);
    friend CTexture* CreateRenderTarget(int, int, int, ProgressCallback);
    friend struct TextureCreation;

    // The four corners as drawn, then the draw call of every form.
    void DrawCorners(const float x[4], const float y[4], float z, float u0, float v0, float u1,
                     float v1, D3DCOLOR colour, int blend);
    // Video texture and backup go (a held lock is given up); the object stays.
    void ReleaseTextures();
    void ReleaseBackup();

    // The bytes the creator added to the video-memory counter, which the destructor takes
    // off again (0 for a texture whose creator failed).
    std::int32_t countedBytes_ = 0;
};

// Bytes of a texture's video memory as size negotiation estimates it: 1.1 x width x height
// x 4 for formats 21 and 22, x 2 for 23-26, 0 for any other format.
std::uint64_t EstimateTextureBytes(int width, int height, D3DFORMAT format);

// ---------------------------------------------------------------------------------------
// Creators. Each returns the object, valid or not, and calls `progress` (when given) with 0
// between its steps. `alpha` chooses GetAlphaTextureFormat over GetTextureFormat (both give
// the FullColor format when 32-bit textures were requested). The video texture is made
// at the requested size, halved on both sides while 1.1 x its bytes do not fit the free
// video memory.

// An image file (or a resource of that name, which Linux never has) through D3DX, the
// colour key (ARGB, 0 for none) made transparent black.
CTexture* CreateTextureFromFile(const char* name, D3DCOLOR colourKey, int alpha,
                                ProgressCallback progress);
// An entry of the image archive through CGraphicLoader; a relative archive path is taken
// from the program's folder.
CTexture* CreateTextureFromArchive(const char* archive, const char* entry, int alpha,
                                   ProgressCallback progress);
// An image file through the plug-ins of `pluginFolder` (null: the program's folder).
CTexture* CreateTextureFromImageFile(const char* file, const char* pluginFolder, int alpha,
                                     ProgressCallback progress);
// A blank texture; it starts transparent black.
CTexture* CreateTexture(int width, int height, int alpha, ProgressCallback progress);
// A texture in the back-buffer format for movie frames, made at once without negotiation.
CTexture* CreateMediaTexture(int width, int height, ProgressCallback progress);
// A render-target texture in A8R8G8B8 (`fullColor` nonzero) or the back-buffer format.
CTexture* CreateRenderTarget(int width, int height, int fullColor, ProgressCallback progress);

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetTextureList();
int InitializeTexture(); // clears the list; returns 1
void DestroyTexture();   // logs its banner and releases every texture
void TextureOnLostDevice();
void TextureOnResetDevice();

inline constexpr ModuleSteps kTextureModule = {.name = "texture",
                                               .start = &InitializeTexture,
                                               .stop = &DestroyTexture,
                                               .onLostDevice = &TextureOnLostDevice,
                                               .onResetDevice = &TextureOnResetDevice};

// Added to texture source rectangles (left and top; taken from right and bottom): 0.0
// until device start-up sets 0.5.
void SetTexelOffset(float offset);
float GetTexelOffset();
// Added to vertex positions: -0.5, and nothing changes it.
void SetScreenOffset(float offset);
float GetScreenOffset();
