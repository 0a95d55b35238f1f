#include "frame/pad_record.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "formats/pad.h"
#include "frame/app_settings.h"
#include "win32/win32.h"

namespace {

namespace pad_file = formats::pad;

constexpr SIZE_T kPageBytes = 4096;

using ChannelBuffers = std::array<void*, kPadChannels>;

bool IsChannel(int channel) {
    return channel >= 0 && channel < kPadChannels;
}

void FreeBuffers(ChannelBuffers& buffers) {
    for (void*& buffer : buffers) {
        if (buffer != nullptr) {
            VirtualFree(buffer, 0, MEM_RELEASE);
            buffer = nullptr;
        }
    }
}

// Zeroed buffers of `frames` frames (rounded up to whole pages) for `channels` channels; all
// or none.
bool AllocateBuffers(ChannelBuffers& buffers, std::uint32_t channels, std::uint32_t frames) {
    buffers = {};
    if (frames == 0) {
        return true;
    }
    const auto bytes = static_cast<SIZE_T>(pad_file::ChannelBytes(frames));
    const SIZE_T rounded = (bytes + kPageBytes - 1) / kPageBytes * kPageBytes;
    for (std::uint32_t channel = 0; channel < channels; ++channel) {
        buffers[channel] = VirtualAlloc(nullptr, rounded, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (buffers[channel] == nullptr) {
            FreeBuffers(buffers);
            return false;
        }
    }
    return true;
}

// The pad's channels become `buffers` (taken over); frame indexes return to 0 and the record
// flags of the new channels are cleared.
void InstallBuffers(PadRecord& pad, ChannelBuffers& buffers, std::uint32_t channels,
                    std::uint32_t frames) {
    FreeBuffers(pad.channelBuffer);
    pad.channelBuffer = buffers;
    buffers = {};
    pad.frameIndex = {};
    pad.frameCount = frames;
    pad.channelCount = channels;
    for (std::uint32_t channel = 0; channel < channels; ++channel) {
        pad.recordFlag[channel] = 0;
    }
}

// Frees the buffers unless they were installed.
class PendingBuffers {
public:
    PendingBuffers() = default;
    ~PendingBuffers() { FreeBuffers(buffers_); }
    PendingBuffers(const PendingBuffers&) = delete;
    PendingBuffers& operator=(const PendingBuffers&) = delete;
    ChannelBuffers& Get() { return buffers_; }

private:
    ChannelBuffers buffers_ = {};
};

class File {
public:
    File(const char* path, const char* mode) : file_(crt_fopen(path, mode)) {}
    ~File() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    std::FILE* Get() const { return file_; }
    // Closes the file; false when the close (the last write) failed.
    bool Close() {
        std::FILE* file = file_;
        file_ = nullptr;
        return std::fclose(file) == 0;
    }

private:
    std::FILE* file_;
};

int SetFlag(int pad, int channel, int reset, bool record) {
    PadRecord* recorder = GetPadRecord(pad);
    if (recorder == nullptr || !IsChannel(channel)) {
        return 0;
    }
    (record ? recorder->recordFlag : recorder->replayFlag)[channel] = 1;
    if (reset != 0) {
        recorder->frameIndex[channel] = 0;
    }
    return 1;
}

int ClearFlags(int pad, int channel) {
    PadRecord* recorder = GetPadRecord(pad);
    if (recorder == nullptr || !IsChannel(channel)) {
        return 0;
    }
    recorder->recordFlag[channel] = 0;
    recorder->replayFlag[channel] = 0;
    return 1;
}

} // namespace

int AllocPadRecord(int pad, int channels, int frames) {
    PadRecord* recorder = GetPadRecord(pad);
    if (recorder == nullptr || channels < 0 || frames < 0 ||
        static_cast<std::uint32_t>(frames) > pad_file::kMaxFrames) {
        return 0;
    }
    const std::uint32_t kept =
        std::min(static_cast<std::uint32_t>(channels), pad_file::kMaxChannels);
    PendingBuffers buffers;
    if (!AllocateBuffers(buffers.Get(), kept, static_cast<std::uint32_t>(frames))) {
        ChannelBuffers none = {};
        InstallBuffers(*recorder, none, 0, 0);
        return 0;
    }
    InstallBuffers(*recorder, buffers.Get(), kept, static_cast<std::uint32_t>(frames));
    return 1;
}

int StartPadRecord(int pad, int channel, int reset) {
    return SetFlag(pad, channel, reset, true);
}

int StartPadReplay(int pad, int channel, int reset) {
    return SetFlag(pad, channel, reset, false);
}

int StopPadRecord(int pad, int channel) {
    return ClearFlags(pad, channel);
}

int StopPadReplay(int pad, int channel) {
    return ClearFlags(pad, channel);
}

int SavePadRecord(int pad, const char* fileName) {
    const PadRecord* recorder = GetPadRecord(pad);
    if (recorder == nullptr || fileName == nullptr) {
        return 0;
    }
    SetCurrentDirectoryToExe();
    File file(fileName, "wb");
    if (file.Get() == nullptr) {
        return 0;
    }
    std::uint8_t header[pad_file::kHeaderBytes];
    pad_file::EncodeHeader(header, {recorder->channelCount, recorder->frameCount});
    bool written = std::fwrite(header, sizeof header, 1, file.Get()) == 1;
    const auto bytes = static_cast<std::size_t>(pad_file::ChannelBytes(recorder->frameCount));
    for (std::uint32_t channel = 0; written && bytes != 0 && channel < recorder->channelCount;
         ++channel) {
        written = std::fwrite(recorder->channelBuffer[channel], bytes, 1, file.Get()) == 1;
    }
    return file.Close() && written ? 1 : 0;
}

int LoadPadRecord(int pad, const char* fileName) {
    PadRecord* recorder = GetPadRecord(pad);
    if (recorder == nullptr || fileName == nullptr) {
        return 0;
    }
    SetCurrentDirectoryToExe();
    File file(fileName, "rb");
    if (file.Get() == nullptr) {
        return 0;
    }
    std::uint8_t bytes[pad_file::kHeaderBytes];
    if (std::fread(bytes, sizeof bytes, 1, file.Get()) != 1 ||
        !pad_file::IsHeader(bytes, sizeof bytes)) {
        return 0;
    }
    const pad_file::Header header = pad_file::DecodeHeader(bytes);
    if (std::fseek(file.Get(), 0, SEEK_END) != 0) {
        return 0;
    }
    const long fileBytes = std::ftell(file.Get());
    if (fileBytes < 0 || !pad_file::HoldsAllFrames(header, static_cast<std::uint64_t>(fileBytes))) {
        return 0;
    }
    // The frames go into new buffers first: a read that fails leaves the pad as it was.
    const std::uint32_t channels = pad_file::StoredChannels(header);
    PendingBuffers buffers;
    if (!AllocateBuffers(buffers.Get(), channels, header.frames)) {
        return 0;
    }
    const auto channelBytes = static_cast<std::size_t>(pad_file::ChannelBytes(header.frames));
    if (channelBytes != 0) {
        if (std::fseek(file.Get(), static_cast<long>(pad_file::kHeaderBytes), SEEK_SET) != 0) {
            return 0;
        }
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            if (std::fread(buffers.Get()[channel], channelBytes, 1, file.Get()) != 1) {
                return 0;
            }
        }
    }
    InstallBuffers(*recorder, buffers.Get(), channels, header.frames);
    return 1;
}

void RunPadRecorder(PadRecord* pad) {
    for (std::uint32_t channel = 0; channel < pad->channelCount; ++channel) {
        std::uint32_t& index = pad->frameIndex[channel];
        auto* buffer = static_cast<std::uint8_t*>(pad->channelBuffer[channel]);
        if (buffer == nullptr || index >= pad->frameCount) {
            continue;
        }
        std::uint8_t* frame = buffer + std::size_t{index} * pad_file::kFrameBytes;
        if (pad->recordFlag[channel] != 0) {
            pad_file::EncodeFrame(frame, {pad->pushed, pad->released, pad->held, pad->repeat});
            ++index;
        } else if (pad->replayFlag[channel] != 0) {
            const pad_file::Frame replayed = pad_file::DecodeFrame(frame);
            pad->pushed = replayed.pushed;
            pad->released = replayed.released;
            pad->held = replayed.held;
            pad->repeat = replayed.repeat;
            ++index;
        }
    }
}
