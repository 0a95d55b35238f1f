// The steps the texture creators share (texture_creators.cpp, texture_loader_creators.cpp):
// the start of a creation, the size negotiation, the backup, the content from a surface and
// the common ending. Only the creators use them.
#pragma once

#include "d3d8/d3d8.h"
#include "frame/progress.h"
#include "graphics/texture.h"

struct TextureCreation {
    // Requested and actual size and the format.
    static void Begin(CTexture* texture, int width, int height, D3DFORMAT format);
    // Makes the video texture at the requested size, halving both sides while its estimate
    // does not fit the free video memory; the actual size comes from the texture made. 1
    // when kept; 0 with the failure logged and no video texture. `progress` follows every
    // halving and, with `progressAfterCreate`, every creation.
    static int Negotiate(CTexture* texture, ProgressCallback progress, bool progressAfterCreate);
    // One video texture of the requested size with `usage`, without negotiation: 1, or 0
    // with the failure logged.
    static int CreateOnce(CTexture* texture, DWORD usage);
    // Size and format from the video texture's level 0.
    static void ReadLevelDesc(CTexture* texture);
    // CreateBackup, or the failure logged: 1 or 0.
    static int Backup(CTexture* texture);
    // The picture of a surface of the requested size into the backup: 1, or 0 logged.
    static int ContentFrom(CTexture* texture, IDirect3DSurface8* surface);
    // Valid, counted in the video-memory counter, the inverse requested size, the line.
    static void Finish(CTexture* texture);
    // A creator failed after the video texture was made: both textures go, so the object
    // holds and counts no video memory.
    static void Fail(CTexture* texture);
};
