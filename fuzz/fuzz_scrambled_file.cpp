// ReadScrambledFile on arbitrary files, and WriteScrambledFile/ReadScrambledFile round trips.
// The input is the file itself. It is read with the length its header states (cut to
// 128 KiB) and with another length: a read that fails must leave the buffer as it was, one
// that succeeds must give the bytes that scramble back into the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/scrambled_file.h"
#include "frame/scrambled_file.h"

namespace {

namespace scrambled = formats::scrambled;

constexpr std::uint32_t kMaxLength = 1u << 17;
constexpr std::uint8_t kUntouched = 0xCD;

const std::string& FilePath() {
    static const std::string path = [] {
        // Memory-backed when there is a /dev/shm: truncating a file on disk is slow.
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string made =
            std::string(folder) + "/fuzz_scrambled_" + std::to_string(getpid()) + ".dat";
        return made;
    }();
    return path;
}

void WriteRaw(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    if (size != 0 && std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);
}

void ReadAndCheck(const std::uint8_t* data, std::size_t size, std::uint32_t expected) {
    std::vector<std::uint8_t> buffer(expected + std::size_t{1}, kUntouched);
    const int result = ReadScrambledFile(FilePath().c_str(), buffer.data(), expected, nullptr);
    if (buffer.back() != kUntouched) {
        std::abort(); // written past the expected length
    }
    if (result == 0) {
        for (std::uint8_t byte : buffer) {
            if (byte != kUntouched) {
                std::abort();
            }
        }
        return;
    }
    if (size != scrambled::kHeaderBytes + expected || !scrambled::IsHeader(data, size)) {
        std::abort();
    }
    std::uint8_t key = scrambled::StartKey(expected);
    for (std::uint32_t i = 0; i < expected; ++i) {
        if (scrambled::ScrambleByte(buffer[i], key) != data[scrambled::kHeaderBytes + i]) {
            std::abort();
        }
        key = scrambled::NextKey(key);
    }
}

void RoundTrip(const std::uint8_t* data, std::size_t size) {
    const auto length = static_cast<std::uint32_t>(size < kMaxLength ? size : kMaxLength);
    if (WriteScrambledFile(FilePath().c_str(), data, length, nullptr) != 1) {
        std::abort();
    }
    std::vector<std::uint8_t> back(length + std::size_t{1}, kUntouched);
    if (ReadScrambledFile(FilePath().c_str(), back.data(), length, nullptr) != 1 ||
        (length != 0 && std::memcmp(back.data(), data, length) != 0)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteRaw(data, size);
    std::uint32_t stated = size >= scrambled::kHeaderBytes ? formats::GetU32(data + 4) : 0;
    if (stated > kMaxLength) {
        stated = static_cast<std::uint32_t>(size);
    }
    ReadAndCheck(data, size, stated);
    ReadAndCheck(data, size, stated ^ 1);
    RoundTrip(data, size);
    std::remove(FilePath().c_str());
    return 0;
}
