#include "sound/qwx_pack.h"

#include <array>

namespace velkan::sound {

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

WaveFormat Pcm16Format(std::uint16_t channels, std::uint32_t rate) {
    WaveFormat format;
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    format.averageBytesPerSecond = rate * format.blockAlign;
    return format;
}

QwxPackWriter::~QwxPackWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

bool QwxPackWriter::Open(const std::string& path) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "wb");
    failed_ = file_ == nullptr;
    if (failed_) return false;
    static constexpr std::array<char, 4> kMagic{'Q', 'W', 'X', '\0'};
    failed_ = std::fwrite(kMagic.data(), 1, kMagic.size(), file_) != kMagic.size();
    return !failed_;
}

bool QwxPackWriter::Add(const std::string& name, const WaveFormat& format,
                        const std::vector<std::int16_t>& samples) {
    if (file_ == nullptr || name.empty() || name.size() >= kPackNameBytes) return false;
    std::vector<std::uint8_t> head(kPackNameBytes, 0);
    std::copy(name.begin(), name.end(), head.begin());
    PutU32(head, static_cast<std::uint32_t>(samples.size() * 2));
    PutU16(head, format.formatTag);
    PutU16(head, format.channels);
    PutU32(head, format.samplesPerSecond);
    PutU32(head, format.averageBytesPerSecond);
    PutU16(head, format.blockAlign);
    PutU16(head, format.bitsPerSample);
    PutU16(head, format.extraSize);
    std::vector<std::uint8_t> data;
    data.reserve(samples.size() * 2);
    for (std::int16_t s : samples)
        PutU16(data, static_cast<std::uint16_t>(s));
    const bool ok = std::fwrite(head.data(), 1, head.size(), file_) == head.size() &&
                    std::fwrite(data.data(), 1, data.size(), file_) == data.size();
    failed_ = failed_ || !ok;
    return ok;
}

bool QwxPackWriter::Close() {
    if (file_ == nullptr) return false;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
}

} // namespace velkan::sound
