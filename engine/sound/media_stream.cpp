// The media-stream module: its DirectDraw object, the movie list and the movie creator.

#include <cstdint>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "graphics/device.h"
#include "sound/media.h"
#include "win32/win32.h"

namespace {

struct MediaBlock {
    IDirectDraw* directDraw = nullptr;
};

MediaBlock g_media;

// The list is made on the first call and never deleted, so no static destructor can remove it
// while other code still uses it at exit.
CObjectList& Medias() {
    static CObjectList* const medias = new CObjectList;
    return *medias;
}

// The low 32 bits of the object's address, as the log shows it.
unsigned AddressId(const void* object) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

// The callback is optional, so the opening steps report through here instead of each testing for
// null.
void Step(ProgressCallback progress) {
    if (progress != nullptr) {
        progress(0);
    }
}

// Doubles from 1 until the size is reached: 320 gives 512, 256 stays 256, and zero or a negative
// size gives 1.
int PowerOfTwoAtLeast(int size) {
    int power = 1;
    while (power < size) {
        power *= 2;
    }
    return power;
}

// The sample format that CopyFrame copies as it is: the back buffer's, which the frame
// texture has. False for a format the stream cannot draw (the stream keeps its own).
bool BackBufferSampleFormat(DDSURFACEDESC* format) {
    *format = {};
    format->dwSize = sizeof(DDSURFACEDESC);
    // Only the pixel format is marked as filled in, so the request says nothing about the frame's
    // size.
    format->dwFlags = DDSD_PIXELFORMAT;
    DDPIXELFORMAT& pixels = format->ddpfPixelFormat;
    pixels.dwSize = sizeof(DDPIXELFORMAT);
    pixels.dwFlags = DDPF_RGB;
    switch (GetBackBufferFormat()) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
        // Both 32-bit formats share these colour masks. The alpha mask is 0 because DDPF_RGB alone
        // describes pixels without alpha.
        pixels = {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
        return true;
    case D3DFMT_R5G6B5:
        pixels = {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
        return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        // Five bits for each colour: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4. The
        // 5-6-5 masks above give green a sixth bit and so move red up by one.
        pixels = {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0};
        return true;
    default:
        return false;
    }
}

} // namespace

// The video and audio streams are added before OpenFile, which connects the file's contents to the
// streams it finds. On a failure nothing is undone here: whatever was already stored in the fields
// is released by the destructor.
int CMedia::Open(const char* file, IAMMultiMediaStream* stream, ProgressCallback progress) {
    if (FAILED(stream->Initialize(STREAMTYPE_READ, 0, nullptr))) {
        Log("エラー : メディアの初期化に失敗しました\n");
        return 0;
    }
    Step(progress);
    // The video stream draws through the module's shared DirectDraw object, so
    // InitializeMediaStream has to run before a movie is opened.
    if (FAILED(stream->AddMediaStream(g_media.directDraw, &MSPID_PrimaryVideo, 0, nullptr))) {
        Log("エラー : DirectDrawに接続できません\n");
        return 0;
    }
    Step(progress);
    // The flag sends the sound to the default renderer, so no audio stream has to be kept or
    // updated by the movie.
    if (FAILED(stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER,
                                      nullptr))) {
        Log("エラー : DirectSoundに接続できません\n");
        return 0;
    }
    Step(progress);
    WCHAR wide[MAX_PATH];
    // The length -1 converts the terminator too. The result is 0 when the path does not fit into
    // MAX_PATH wide characters, so OpenFile is never given a cut path.
    if (MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH) == 0 ||
        FAILED(stream->OpenFile(wide, 0))) {
        Log("エラー : ファイルが開けません\n");
        return 0;
    }
    // This reference belongs to multiMediaStream_ and is dropped by the destructor, independently
    // of the one CreateMediaFile releases.
    stream->AddRef();
    multiMediaStream_ = stream;
    Step(progress);
    // The samples are asked for in the texture's format, which CopyFrame copies unchanged.
    DDSURFACEDESC format{};
    RECT rect{};
    // Each call needs the pointer made by the one before, and the chain stops at the first
    // failure. The format has to be set before CreateSample, whose surface takes it. A back-buffer
    // format without an entry skips SetFormat and does not count as a failure.
    if (FAILED(stream->GetMediaStream(MSPID_PrimaryVideo, &videoStream_)) ||
        FAILED(videoStream_->QueryInterface(IID_IDirectDrawMediaStream,
                                            reinterpret_cast<LPVOID*>(&drawStream_))) ||
        (BackBufferSampleFormat(&format) && FAILED(drawStream_->SetFormat(&format, nullptr))) ||
        FAILED(drawStream_->CreateSample(nullptr, nullptr, 0, &sample_)) ||
        FAILED(sample_->GetSurface(&surface_, &rect))) {
        Log("エラー : 初期化に失敗しました\n");
        return 0;
    }
    Step(progress);
    stream->GetDuration(&duration_);
    // GetSurface has filled the rectangle with the sample's area, so its extent is the movie's
    // size in pixels.
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    Step(progress);
    return 1;
}

CMedia* CreateMediaFile(const char* file, ProgressCallback progress) {
    auto* media = new CMedia();
    // Linked before anything can fail, so a movie that did not open is also in the list that
    // DestroyMediaStream releases.
    Medias().InsertEnd(media);
    Log("○ CreateMediaFile / ID [0x%08X] / ", AddressId(media));
    // A relative name is looked up from the current directory, so this has to come before
    // OpenFile.
    SetCurrentDirectoryToExe();
    Log("%s / ", file != nullptr ? file : "");
    if (file == nullptr) {
        Log("エラー : ファイルが開けません\n");
        return media;
    }
    IAMMultiMediaStream* stream = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_ALL,
                                IID_IAMMultiMediaStream, reinterpret_cast<LPVOID*>(&stream)))) {
        Log("エラー : メディアの生成に失敗しました\n");
        return media;
    }
    Step(progress);
    // Open takes its own reference only once the file is open. After an earlier failure, the
    // Release below therefore drops the creator's only reference to the stream.
    const int opened = media->Open(file, stream, progress);
    // The creator's own reference; the object keeps the one it took.
    stream->Release();
    if (opened == 0) {
        return media;
    }
    Log("{\n\t");
    // Each side is rounded up separately: a 640x480 movie gets a 1024x512 texture, and CopyFrame
    // stretches the frame over all of it.
    media->texture_ = CreateMediaTexture(PowerOfTwoAtLeast(media->width_),
                                         PowerOfTwoAtLeast(media->height_), progress);
    // Valid only with a texture to copy into: a failed creator leaves the movie unplayable.
    if (media->texture_ == nullptr || media->texture_->IsValid() == 0) {
        Log("} エラー : テクスチャの生成に失敗しました\n");
        return media;
    }
    Log("} %dx%d / Complete!\n", media->width_, media->height_);
    // Set last, because Play relies on this flag alone.
    media->valid_ = 1;
    return media;
}

int InitializeMediaStream() {
    Log("\n============================================== Initialize MediaStream\n");
    if (g_media.directDraw != nullptr) {
        return 1;
    }
    IDirectDraw* directDraw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectDraw, nullptr, CLSCTX_ALL, IID_IDirectDraw,
                                reinterpret_cast<LPVOID*>(&directDraw)))) {
        Log("  エラー : DirectDrawオブジェクトの生成に失敗\n");
        return 0;
    }
    // Stored before the remaining steps, so DestroyMediaStream releases the object even when one
    // of them fails.
    g_media.directDraw = directDraw;
    Log("  ■ DirectDrawオブジェクトを生成\n");
    // An object made by CoCreateInstance, unlike one from DirectDrawCreate, has to be initialized
    // before use. Null selects the active display driver.
    if (FAILED(directDraw->Initialize(nullptr))) {
        Log("  エラー : DirectDrawオブジェクトの初期化に失敗\n");
        return 0;
    }
    Log("  ■ DirectDrawオブジェクトを初期化\n");
    // DDSCL_NORMAL needs no window, hence the null handle. DirectDraw wants the level set before
    // surfaces are created.
    if (FAILED(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) {
        Log("  エラー : 協調レベルの設定に失敗\n");
        return 0;
    }
    Log("  ■ 協調レベルを設定\n");
    return 1;
}

void DestroyMediaStream() {
    Log("\n============================================== Destroy MediaStream\n");
    if (g_media.directDraw != nullptr) {
        // Release returns the references that remain, so a logged count above 0 means something
        // else still holds the object.
        Log("  ■ Release DirectDraw Object [参照カウント%u]\n", g_media.directDraw->Release());
        g_media.directDraw = nullptr;
    }
    Medias().ReleaseAll();
}

// Never null, even before InitializeMediaStream, since the first call makes the list.
CObjectList* GetMediaList() {
    return &Medias();
}

IDirectDraw* GetMediaDirectDraw() {
    return g_media.directDraw;
}
