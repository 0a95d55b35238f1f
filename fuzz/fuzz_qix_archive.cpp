// The image archive reader on arbitrary files: the input is written as an archive and its
// first entry's name (and "title") are loaded as the texture creators load them, then the
// picture is written into a 16-bit surface of exactly its size, so that any size the reader
// let through that does not match its texels shows.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "formats/qix.h"
#include "graphics/graphic_loader.h"

namespace {

std::string ArchivePath() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/fuzz_qix_" +
           std::to_string(getpid()) + ".qix";
}

void Load(CGraphicLoader* loader, const std::string& path, const std::string& name) {
    if (loader->LoadFromArchive(path.c_str(), name.c_str(), nullptr) != nullptr) return;
    int width = 0;
    int height = 0;
    loader->GetSize(&width, &height);
    std::unique_ptr<std::uint16_t[]> surface(new std::uint16_t[std::size_t(width) * height]);
    loader->CopyToSurface(surface.get(), width * 2, D3DFMT_A4R4G4B4, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ArchivePath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CGraphicLoader* loader = CreateGraphicLoader();
    namespace qix = formats::qix;
    if (size >= qix::kFileHeaderBytes + qix::kEntryHeaderBytes) {
        const auto header = qix::DecodeEntryHeader(data + qix::kFileHeaderBytes);
        Load(loader, path, std::string(qix::EntryName(header)));
    }
    Load(loader, path, "title");
    loader->Release();
    std::remove(path.c_str());
    return 0;
}
