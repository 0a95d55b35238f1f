// CGraphicLoader's buffer, the loader list, and loading from the image archive.

#include "graphics/graphic_loader.h"

#include <cstring>

#include "frame/app_settings.h"
#include "frame/module_list.h"

namespace {

CModuleList loaders;

constexpr SIZE_T kPageBytes = 4096;
constexpr int kKeyBytes = 256;

SIZE_T WholePages(SIZE_T bytes) {
    // Rounds up to a multiple of the page: 1 and 4096 bytes give 4096, 4097 gives 8192.
    return (bytes + kPageBytes - 1) / kPageBytes * kPageBytes;
}

void Step(ProgressCallback progress) {
    if (progress != nullptr) progress(0);
}

const char kCantLoadArchive[] = "Can't Load QIX File";
const char kNoMemory[] = "メモリ確保に失敗 空きメモリが不足している可能性があります";

char archiveError[256];

// A temporary block of whole pages that frees itself.
class PageBlock {
public:
    // Zero bytes allocate nothing, so get() returns null just as it does after a failed
    // allocation.
    explicit PageBlock(SIZE_T bytes)
        : bytes_(static_cast<BYTE*>(
              bytes != 0 ? VirtualAlloc(nullptr, WholePages(bytes), MEM_COMMIT, PAGE_READWRITE)
                         : nullptr)) {}
    ~PageBlock() {
        // MEM_RELEASE requires a size of 0 and the base address VirtualAlloc returned.
        if (bytes_ != nullptr) VirtualFree(bytes_, 0, MEM_RELEASE);
    }
    // A copy would release the same pages a second time.
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    BYTE* get() const { return bytes_; }

private:
    BYTE* bytes_;
};

} // namespace

CGraphicLoader::CGraphicLoader() {
    loaders.GetList()->InsertEnd(this);
}

CGraphicLoader::~CGraphicLoader() {
    FreeBuffer();
}

CGraphicLoader* CreateGraphicLoader() {
    return new CGraphicLoader();
}

int InitializeGraphicLoader() {
    return loaders.Initialize();
}

void DestroyGraphicLoader() {
    loaders.Destroy();
}

CObjectList* GetGraphicLoaderList() {
    return loaders.GetList();
}

const char* CGraphicLoader::SetErrorText(char (&buffer)[256], const char* text) {
    // strncpy writes no terminator when the text fills the 255 bytes, hence the explicit one
    // below.
    std::strncpy(buffer, text, sizeof(buffer) - 1);
    buffer[sizeof(buffer) - 1] = '\0';
    return buffer;
}

void CGraphicLoader::FreeBuffer() {
    if (buffer_ != nullptr) VirtualFree(buffer_, 0, MEM_RELEASE);
    buffer_ = nullptr;
    // With pointer and sizes cleared together, a second call does nothing and GetBuffer and
    // GetSize report an empty loader.
    width_ = height_ = pitch_ = 0;
}

int CGraphicLoader::AllocateBuffer(int width, int height, int bufferWidth) {
    // The old picture goes first, so a rejected size or a failed allocation leaves the loader
    // empty, not holding the previous picture.
    FreeBuffer();
    if (width <= 0 || height <= 0 || bufferWidth < width) return 0;
    // The cast comes first so that the product is computed in SIZE_T, not int. A 100 x 50 buffer
    // needs 20000 bytes, which WholePages raises to 20480.
    const SIZE_T bytes = static_cast<SIZE_T>(bufferWidth) * 4 * static_cast<SIZE_T>(height);
    buffer_ = static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, WholePages(bytes), MEM_COMMIT, PAGE_READWRITE));
    if (buffer_ == nullptr) return 0;
    width_ = width;
    height_ = height;
    // The pitch follows bufferWidth, not width, so callers must step rows by it: a picture 5 wide
    // in a buffer 8 wide has a pitch of 32.
    pitch_ = bufferWidth * 4;
    return 1;
}

void CGraphicLoader::GetBuffer(void** bits, int* pitch) {
    if (bits != nullptr) *bits = buffer_;
    if (pitch != nullptr) *pitch = pitch_;
}

void CGraphicLoader::GetSize(int* width, int* height) {
    if (width != nullptr) *width = width_;
    if (height != nullptr) *height = height_;
}

const char* CGraphicLoader::LoadFromArchive(const char* archivePath, const char* entryName,
                                            ProgressCallback progress) {
    FreeBuffer();
    // The key: ASCII letters lower-cased, at most 255 bytes.
    char key[kKeyBytes] = {};
    // Stopping at 255 characters leaves the last zero of the array as terminator; a null name
    // gives an empty key.
    for (int i = 0; entryName != nullptr && i < kKeyBytes - 1 && entryName[i] != '\0'; ++i) {
        const char c = entryName[i];
        key[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    SetCurrentDirectoryToExe();

    int width = 0;
    int height = 0;
    int type = 0;
    // The null data argument makes this pass read only the header, which yields the size to
    // allocate before the texels are read.
    const int size = ReadArchiveEntry(archivePath, key, &width, &height, nullptr, &type, progress);
    if (size == 0) return SetErrorText(archiveError, kCantLoadArchive);
    PageBlock data(static_cast<SIZE_T>(size));
    if (data.get() == nullptr) return SetErrorText(archiveError, kNoMemory);
    Step(progress);

    // The second pass must meet the same entry (the file may have changed in between).
    void* bytes = data.get();
    // Kept apart from the first pass's values so the two can be compared; the block and the
    // conversion both rely on the first ones.
    int again[3] = {};
    if (ReadArchiveEntry(archivePath, key, &again[0], &again[1], &bytes, &again[2], nullptr) !=
            size ||
        again[0] != width || again[1] != height || again[2] != type) {
        return SetErrorText(archiveError, kCantLoadArchive);
    }
    Step(progress);

    // The buffer width equals the picture width because ConvertArchivePixels writes rows without
    // padding.
    if (AllocateBuffer(width, height, width) == 0) return SetErrorText(archiveError, kNoMemory);
    Step(progress);

    // The converter takes the address of a pointer, so it gets a local copy and buffer_ keeps the
    // base address FreeBuffer needs.
    void* out = buffer_;
    ConvertArchivePixels(width, height, type, data.get(), 1, &out, nullptr);
    Step(progress);
    return nullptr;
}
