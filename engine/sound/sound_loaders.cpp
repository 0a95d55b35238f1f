// CSound's two loaders, run on the sound thread: an entry of a sound pack, and a WAVE image
// from a resource or a file. Every failure is logged after the load's head ("%s in %s / " or
// "%s / "), leaves the sound unloaded and is otherwise silent. The pack loader's error texts
// begin with two spaces, the file loader's with one.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "sound/sound.h"
#include "sound/sound_pack.h"
#include "sound/sound_thread.h"
#include "sound/wave_file.h"
#include "win32/win32.h"

namespace {

// DSBUFFERDESC as a 32-bit program fills it in.
constexpr DWORD kBufferDescriptionSize = 36;
// The largest file the file loader reads whole: twice the largest buffer.
constexpr std::uint64_t kMaxWaveFileBytes = std::uint64_t{DSBSIZE_MAX} * 2;

constexpr const char* kPackIndent = "  ";
constexpr const char* kFileIndent = " ";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The file's length, or -1.
long FileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long length = std::ftell(file);
    return std::fseek(file, 0, SEEK_SET) == 0 ? length : -1;
}

int ReadPackBytes(void* context, std::uint64_t offset, void* to, std::size_t count) {
    auto* file = static_cast<std::FILE*>(context);
    if (offset > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        return 0;
    }
    return std::fread(to, 1, count, file) == count ? 1 : 0;
}

// At least kSoundMinimumMilliseconds of the format, and at least the data.
DWORD BufferBytes(const WAVEFORMATEX& format, std::uint32_t dataSize) {
    const std::uint64_t minimum =
        std::uint64_t{format.nAvgBytesPerSec} * kSoundMinimumMilliseconds / 1000;
    return static_cast<DWORD>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(minimum, dataSize), 0xFFFFFFFFu));
}

// A secondary buffer of `bytes` in `format`, locked whole (`memory`, `memoryBytes`); null after
// logging the step that failed.
IDirectSoundBuffer8* CreateLockedBuffer(const WAVEFORMATEX* format, DWORD bytes, const char* indent,
                                        LPVOID* memory, DWORD* memoryBytes) {
    IDirectSound8* directSound = GetDirectSound();
    DSBUFFERDESC description = {};
    description.dwSize = kBufferDescriptionSize;
    description.dwFlags = kSoundBufferFlags;
    description.dwBufferBytes = bytes;
    description.lpwfxFormat = const_cast<WAVEFORMATEX*>(format);
    IDirectSoundBuffer* first = nullptr;
    if (directSound == nullptr ||
        FAILED(directSound->CreateSoundBuffer(&description, &first, nullptr)) || first == nullptr) {
        Log("%sエラー : サウンドバッファの生成に失敗\n", indent);
        return nullptr;
    }
    IDirectSoundBuffer8* buffer = nullptr;
    const HRESULT queried =
        first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<LPVOID*>(&buffer));
    first->Release();
    if (FAILED(queried) || buffer == nullptr) {
        Log("%sエラー : IDirectSoundBuffer8の取得に失敗\n", indent);
        return nullptr;
    }
    if (FAILED(
            buffer->Lock(0, bytes, memory, memoryBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        Log("%sエラー : バッファのロックに失敗\n", indent);
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

} // namespace

int CSound::LoadFromPack(const char* pack, const char* entry) {
    Log("%s in %s / ", entry, pack);
    SetCurrentDirectoryToExe();
    const File file(crt_fopen(pack, "rb"));
    if (file == nullptr) {
        Log("  エラー : パックファイルが開けません\n");
        return 0;
    }
    const long length = FileLength(file.get());
    SoundPackEntry found;
    const PackLookup lookup = length < 0
                                  ? PackLookup::kInvalid
                                  : FindSoundPackEntry(static_cast<std::uint64_t>(length),
                                                       ReadPackBytes, file.get(), entry, &found);
    if (lookup == PackLookup::kInvalid) {
        Log("  エラー : パックファイルが不正です\n");
        return 0;
    }
    if (lookup == PackLookup::kMissing) {
        Log("  エラー : データの取得に失敗\n");
        return 0;
    }

    DropBuffer();
    // The 18 bytes in a zeroed area of 40: an extensible tag finds no extension it could read
    // past the entry's format.
    WaveFormatArea format = {};
    std::memcpy(&format, &found.format, sizeof found.format);
    const DWORD bytes = BufferBytes(found.format, found.dataSize);
    LPVOID memory = nullptr;
    DWORD memoryBytes = 0;
    IDirectSoundBuffer8* buffer =
        CreateLockedBuffer(&format.Format, bytes, kPackIndent, &memory, &memoryBytes);
    if (buffer == nullptr) {
        return 0;
    }
    // The data straight into the buffer; the rest of a longer buffer stays silent.
    const int read = memoryBytes >= found.dataSize &&
                     ReadPackBytes(file.get(), found.dataOffset, memory, found.dataSize) != 0;
    buffer->Unlock(memory, memoryBytes, nullptr, 0);
    if (read == 0) {
        buffer->Release();
        Log("  エラー : データの取得に失敗\n");
        return 0;
    }
    FinishLoad(buffer, found.format, found.dataSize);
    Log("Complete\n");
    return 1;
}

int CSound::LoadFromFile(const char* name) {
    SetCurrentDirectoryToExe();
    std::unique_ptr<std::uint8_t[]> image;
    std::size_t imageBytes = 0;
    bool fromResource = false;
    HRSRC resource = FindResourceA(nullptr, name, "WAVE");
    if (resource == nullptr) {
        resource = FindResourceA(nullptr, name, RT_RCDATA);
    }
    if (resource != nullptr) {
        HGLOBAL data = LoadResource(nullptr, resource);
        const auto* bytes = static_cast<const std::uint8_t*>(LockResource(data));
        if (data != nullptr && bytes != nullptr) {
            fromResource = true;
            imageBytes = SizeofResource(nullptr, resource);
            image.reset(new (std::nothrow) std::uint8_t[std::max<std::size_t>(imageBytes, 1)]);
            if (image != nullptr) {
                std::memcpy(image.get(), bytes, imageBytes);
            } else {
                imageBytes = 0;
            }
        }
    }
    Log("%s / ", name);
    if (!fromResource) {
        const File file(crt_fopen(name, "rb"));
        if (file == nullptr) {
            return 0;
        }
        // A file that cannot be read whole is no WAVE image (ParseWave refuses it below).
        const long length = FileLength(file.get());
        if (length > 0 && static_cast<std::uint64_t>(length) <= kMaxWaveFileBytes) {
            imageBytes = static_cast<std::size_t>(length);
            image.reset(new (std::nothrow) std::uint8_t[imageBytes]);
            if (image == nullptr ||
                std::fread(image.get(), 1, imageBytes, file.get()) != imageBytes) {
                image.reset();
                imageBytes = 0;
            }
        }
    }

    const std::uint8_t* samples = nullptr;
    WaveFormatArea format = {};
    const std::uint32_t dataSize = ParseWave(image.get(), imageBytes, &samples, &format);
    if (dataSize == 0) {
        Log(" エラー : ウェーブデータの取得に失敗\n");
        return 0;
    }
    Log("DataSize %.3lfMB / ", dataSize / 1024.0 / 1024.0);
    Log("%dBit %.1lfKHz / ", format.Format.wBitsPerSample, format.Format.nSamplesPerSec / 1000.0);

    DropBuffer();
    // Raised to the pack loader's minimum, as every buffer with effects must be.
    const DWORD bytes = BufferBytes(format.Format, dataSize);
    LPVOID memory = nullptr;
    DWORD memoryBytes = 0;
    IDirectSoundBuffer8* buffer =
        CreateLockedBuffer(&format.Format, bytes, kFileIndent, &memory, &memoryBytes);
    if (buffer == nullptr) {
        return 0;
    }
    std::memcpy(memory, samples, std::min<std::size_t>(dataSize, memoryBytes));
    buffer->Unlock(memory, memoryBytes, nullptr, 0);
    FinishLoad(buffer, format.Format, dataSize);
    Log("Complete\n");
    return 1;
}
