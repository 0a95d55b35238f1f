#include "frame/scrambled_file.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "formats/scrambled_file.h"
#include "frame/app_settings.h"
#include "win32/win32.h"

namespace {

namespace scrambled = formats::scrambled;

constexpr std::uint32_t kProgressBytes = 65536;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void Report(ProgressCallback progress) {
    if (progress != nullptr) {
        progress(0);
    }
}

bool WriteData(std::FILE* file, const std::uint8_t* data, std::uint32_t length,
               ProgressCallback progress) {
    const auto header = scrambled::EncodeHeader(length);
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
        return false;
    }
    std::uint8_t key = scrambled::StartKey(length);
    std::uint8_t chunk[kProgressBytes];
    std::uint32_t done = 0;
    do {
        // Chunks end where the bytes still to write reach a multiple of 65536.
        std::uint32_t count = (length - done) % kProgressBytes;
        if (count == 0 && length != done) {
            count = kProgressBytes;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            chunk[i] = scrambled::ScrambleByte(data[done + i], key);
            key = scrambled::NextKey(key);
        }
        if (std::fwrite(chunk, 1, count, file) != count) {
            return false;
        }
        done += count;
        Report(progress);
    } while (done < length);
    return true;
}

} // namespace

int WriteScrambledFile(const char* fileName, const void* data, std::uint32_t length,
                       ProgressCallback progress) {
    if (fileName == nullptr || (data == nullptr && length != 0)) {
        return 0;
    }
    SetCurrentDirectoryToExe();
    File file(crt_fopen(fileName, "wb"));
    if (!file) {
        return 0;
    }
    const bool written =
        WriteData(file.get(), static_cast<const std::uint8_t*>(data), length, progress);
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        DeleteFileA(fileName);
        return 0;
    }
    return 1;
}

int ReadScrambledFile(const char* fileName, void* buffer, std::uint32_t expectedLength,
                      ProgressCallback progress) {
    if (fileName == nullptr || (buffer == nullptr && expectedLength != 0)) {
        return 0;
    }
    SetCurrentDirectoryToExe();
    File file(crt_fopen(fileName, "rb"));
    if (!file) {
        return 0;
    }
    std::uint8_t header[scrambled::kHeaderBytes];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header ||
        !scrambled::IsHeader(header, sizeof header) ||
        formats::GetU32(header + scrambled::kMagic.size()) != expectedLength) {
        return 0;
    }
    // Exactly the data: a short file, and a longer one of another kind that happens to
    // share the magic, are refused before anything is read.
    if (std::fseek(file.get(), 0, SEEK_END) != 0 ||
        std::ftell(file.get()) !=
            static_cast<long>(scrambled::kHeaderBytes + std::uint64_t{expectedLength}) ||
        std::fseek(file.get(), static_cast<long>(scrambled::kHeaderBytes), SEEK_SET) != 0) {
        return 0;
    }
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow)
                                             std::uint8_t[std::size_t{expectedLength} + 1]);
    if (!data) {
        return 0;
    }
    std::uint8_t key = scrambled::StartKey(expectedLength);
    for (std::uint32_t done = 0; done < expectedLength;) {
        Report(progress);
        const std::uint32_t count =
            expectedLength - done < kProgressBytes ? expectedLength - done : kProgressBytes;
        if (std::fread(data.get() + done, 1, count, file.get()) != count) {
            return 0;
        }
        for (std::uint32_t i = done; i < done + count; ++i) {
            data[i] = scrambled::UnscrambleByte(data[i], key);
            key = scrambled::NextKey(key);
        }
        done += count;
    }
    if (expectedLength != 0) {
        std::memcpy(buffer, data.get(), expectedLength);
    }
    return 1;
}
