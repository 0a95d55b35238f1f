// LoadPadRecord on arbitrary files. The input is the file itself, in the program's folder
// (pointed at /dev/shm or /tmp). Pad 0 holds a known recording first: a load that fails must
// leave it exactly as it was; one that succeeds must hold the file's counts (channels cut to
// 256) and its frames, which SavePadRecord then writes back byte for byte.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/pad.h"
#include "frame/input.h"
#include "frame/pad_record.h"
#include "win32/win32_testing.h"

namespace {

namespace pad_file = formats::pad;

constexpr const char* kInput = "fuzz_input.pad";
constexpr const char* kSaved = "fuzz_saved.pad";

void RemoveFolder();

const std::string& Folder() {
    // Never destroyed: the exit handler still needs it.
    static const std::string& folder = *new std::string([] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string made = std::string(base) + "/fuzz_pad_" + std::to_string(getpid());
        mkdir(made.c_str(), 0700);
        win32_testing::SetModuleFileName(made + "/fuzz.exe");
        std::atexit(RemoveFolder);
        return made;
    }());
    return folder;
}

void RemoveFolder() {
    for (const char* name : {kInput, kSaved}) {
        std::remove((Folder() + "/" + name).c_str());
    }
    rmdir(Folder().c_str());
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen((Folder() + "/" + name).c_str(), "wb");
    Check(file != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
}

std::vector<std::uint8_t> ReadFile(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen((Folder() + "/" + name).c_str(), "rb");
    Check(file != nullptr);
    std::uint8_t buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    std::fclose(file);
    return bytes;
}

// Two channels of three frames with every byte its own offset.
std::vector<std::uint8_t> KnownRecording() {
    std::vector<std::uint8_t> bytes(pad_file::kHeaderBytes + 2 * 3 * pad_file::kFrameBytes);
    pad_file::EncodeHeader(bytes.data(), {2, 3});
    for (std::size_t i = pad_file::kHeaderBytes; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

// The engine's calls make the program's folder the current one; the fuzzer's own files
// (crash reports) stay where it was started.
class KeepCurrentFolder {
public:
    KeepCurrentFolder() : folder_(open(".", O_RDONLY | O_DIRECTORY)) {}
    ~KeepCurrentFolder() {
        if (folder_ >= 0) {
            Check(fchdir(folder_) == 0);
            close(folder_);
        }
    }
    KeepCurrentFolder(const KeepCurrentFolder&) = delete;
    KeepCurrentFolder& operator=(const KeepCurrentFolder&) = delete;

private:
    int folder_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const KeepCurrentFolder keep;
    static const std::vector<std::uint8_t> known = KnownRecording();
    WriteFile(kInput, known.data(), known.size());
    Check(LoadPadRecord(0, kInput) == 1);

    WriteFile(kInput, data, size);
    const int loaded = LoadPadRecord(0, kInput);
    const PadRecord* pad = GetPadRecord(0);
    Check(SavePadRecord(0, kSaved) == 1);
    const std::vector<std::uint8_t> saved = ReadFile(kSaved);
    if (loaded == 0) {
        Check(saved == known);
        return 0;
    }
    Check(pad_file::IsHeader(data, size));
    const pad_file::Header header = pad_file::DecodeHeader(data);
    Check(pad_file::HoldsAllFrames(header, size));
    const std::uint32_t channels = pad_file::StoredChannels(header);
    Check(pad->channelCount == channels && pad->frameCount == header.frames);
    const std::size_t bytes =
        pad_file::kHeaderBytes + channels * pad_file::ChannelBytes(header.frames);
    Check(saved.size() == bytes);
    std::vector<std::uint8_t> expected(data, data + bytes);
    pad_file::EncodeHeader(expected.data(), {channels, header.frames});
    Check(saved == expected);
    return 0;
}
