// CTexture, the engine's texture, as far as the device layer and the drawing modules rely
// on it now: the Direct3D texture it holds and its validity, and the texture module's two
// drawing offsets. The creators, the backup and the texture list join with the texture
// module.
#pragma once

#include "d3d8/d3d8.h"
#include "frame/list_base.h"

class CTexture : public CListBase {
public:
    CTexture() = default;
    // Releases the video texture and clears every device stage slot that holds this texture.
    ~CTexture() override;

    // The video texture, without a reference added; null while there is none.
    virtual IDirect3DTexture8* GetTexture();
    virtual int IsValid(); // 1 once a creator finished

protected:
    int renderTarget_ = 0;
    int lockResult_ = 0;
    int valid_ = 0;
    IDirect3DTexture8* texture_ = nullptr; // owned
};

// Added to texture source rectangles: 0.0 until device start-up sets 0.5.
void SetTexelOffset(float offset);
float GetTexelOffset();
// Added to vertex positions: -0.5, and nothing changes it.
void SetScreenOffset(float offset);
float GetScreenOffset();
