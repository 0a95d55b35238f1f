/*
 * Streams a sound pack to disk: Open writes the magic bytes, each Add appends an encoded header
 * followed by its sample data, and Close reports the outcome. The writer owns the file handle, and
 * a failure flag shared by these calls carries a write error through to Close.
 */
#include "sound/qwx_pack.h"

namespace velkan::sound {

namespace qwx = formats::qwx;

QwxPackWriter::~QwxPackWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

bool QwxPackWriter::Open(const std::string& path) {
    // Reopening drops the previous file without reporting its result, so call Close first when
    // that matters.
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "wb");
    failed_ = file_ == nullptr;
    if (failed_) return false;
    failed_ = std::fwrite(qwx::kMagic.data(), 1, qwx::kMagic.size(), file_) != qwx::kMagic.size();
    return !failed_;
}

bool QwxPackWriter::Add(const std::string& name, const qwx::WaveFormat& format,
                        const std::vector<std::int16_t>& samples) {
    if (file_ == nullptr || !qwx::IsStorableName(name)) return false;
    qwx::EntryHeader header;
    qwx::SetEntryName(header, name);
    // The size is in bytes: 3 samples give 6.
    header.dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    header.format = format;
    const auto head = qwx::EncodeEntryHeader(header);
    std::vector<std::uint8_t> data(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        formats::PutU16(data.data() + 2 * i, static_cast<std::uint16_t>(samples[i]));
    const bool ok = std::fwrite(head.data(), 1, head.size(), file_) == head.size() &&
                    std::fwrite(data.data(), 1, data.size(), file_) == data.size();
    // The flag is never cleared here, so a later successful entry cannot hide an earlier write
    // error.
    failed_ = failed_ || !ok;
    return ok;
}

bool QwxPackWriter::Close() {
    if (file_ == nullptr) return false;
    // Closing flushes buffered data, so a full disk may show up only now.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
}

} // namespace velkan::sound
