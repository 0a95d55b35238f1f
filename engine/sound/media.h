// CMedia: a movie played through the multimedia streams into a texture. The video stream
// decodes into a DirectDraw sample surface, each update copies the frame into a power-of-two
// texture in the back-buffer format (CreateMediaTexture), and the sound plays through the
// default renderer. The media-stream module owns the one DirectDraw object all movies share.
// Main thread only.
#pragma once

#include <cstdint>

#include "ddraw/amstream.h"
#include "ddraw/ddraw.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "frame/progress.h"
#include "graphics/texture.h"

class CMedia : public CListBase {
public:
    CMedia() = default; // every field 0; CreateMediaFile links it
    // Releases the texture, the sample surface, the video stream, the multimedia stream, the
    // DirectDraw media stream and the sample, in this order.
    ~CMedia() override;

    // The sample's frame, stretched onto the whole texture in the texture's format, then the
    // texture's upload: 1, or 0 without a texture. A surface or texture that cannot be locked
    // skips the copy.
    virtual int CopyFrame();
    // From the beginning, looping when `loop` is not 0: 1, or 0 for a movie that is not
    // valid.
    virtual int Play(int loop);
    // When playing: stops and rewinds. 1.
    virtual int Stop();
    // Once a frame while playing: waits for the next frame and copies it. 1 once, when a
    // movie without loop has just reached its end (it is stopped then); a looping movie
    // starts again and never gives 1. 0 otherwise.
    virtual int UpdateFrame();
    // The frame texture with a reference added: 1, or 0 when there is none.
    virtual int GetTexture(CTexture** texture);
    virtual int GetWidth(); // the movie's size in pixels
    virtual int GetHeight();

    // 1 once every step of CreateMediaFile succeeded and the texture exists.
    int IsValid() const { return valid_; }

private:
    friend CMedia* CreateMediaFile(const char* file, ProgressCallback progress);

    // CreateMediaFile's steps from the stream's Initialize to its duration: 1, or 0 at the
    // first that fails (logged). The object keeps a reference to `stream` once it is open.
    int Open(const char* file, IAMMultiMediaStream* stream, ProgressCallback progress);

    CTexture* texture_ = nullptr;
    IDirectDrawSurface* surface_ = nullptr;
    IMediaStream* videoStream_ = nullptr;
    IAMMultiMediaStream* multiMediaStream_ = nullptr;
    IDirectDrawMediaStream* drawStream_ = nullptr;
    IDirectDrawStreamSample* sample_ = nullptr;
    STREAM_TIME duration_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t valid_ = 0;
    std::int32_t playing_ = 0;
    std::int32_t loop_ = 0;
};

// A movie from the program's folder: always an object, valid only when every step succeeded
// (each failure is logged). `progress` (when given) gets 0 after each step.
CMedia* CreateMediaFile(const char* file, ProgressCallback progress);

// ---------------------------------------------------------------------------------------
// The module.

// Logs "Initialize MediaStream" and makes the DirectDraw object: 1, or 0 (logged) when a
// step fails.
int InitializeMediaStream();
// Logs "Destroy MediaStream", releases the DirectDraw object (logging its count) and every
// movie. Harmless when the module never started.
void DestroyMediaStream();

inline constexpr ModuleSteps kMediaStreamModule = {
    .name = "MediaStream", .start = &InitializeMediaStream, .stop = &DestroyMediaStream};

CObjectList* GetMediaList();
// The module's DirectDraw object (no reference added), null when it does not exist.
IDirectDraw* GetMediaDirectDraw();
