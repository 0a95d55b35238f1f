// The file object: its registered templates, and enumerators over files and resources.

#include <cstdio>
#include <vector>

#include "file_body.h"
#include "objects.h"
#include "parser.h"
#include "test_switches.h"

namespace dxfile_internal {
namespace {

// Brings the bytes of an X file from disk, a resource or the caller's memory to OpenFileBody and
// then to a parser. RegisterTemplates fills templates_, which CreateEnumObject parses with, so
// templates have to be registered before the enumerators that need them are created. ReadWholeFile
// reads in chunks of 65536 bytes; a short one ends the loop, and ferror tells a read error from
// the end of the file.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>* bytes) {
    std::FILE* file = crt_fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::uint8_t chunk[65536];
    bool good = true;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes->insert(bytes->end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            good = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return good;
}

} // namespace

HRESULT DirectXFile::QueryInterface(REFIID interfaceId, void** object) {
    return Answer(interfaceId == IID_IDirectXFile || interfaceId == IID_IUnknown,
                  static_cast<IDirectXFile*>(this), object);
}

HRESULT DirectXFile::CreateEnumObject(LPVOID source, DXFILELOADOPTIONS options,
                                      IDirectXFileEnumObject** enumerator) {
    if (enumerator == nullptr || source == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    *enumerator = nullptr;
    // For a file, bytes points into this vector, so it has to live until parsing is done.
    std::vector<std::uint8_t> fileBytes;
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    if (options == DXFILELOAD_FROMFILE) {
        if (!ReadWholeFile(static_cast<const char*>(source), &fileBytes)) {
            return DXFILEERR_FILENOTFOUND;
        }
        bytes = fileBytes.data();
        size = fileBytes.size();
    } else if (options == DXFILELOAD_FROMRESOURCE) {
        const auto* resource = static_cast<const DXFILELOADRESOURCE*>(source);
        if (resource->lpName == nullptr || resource->lpType == nullptr) {
            return DXFILEERR_BADVALUE;
        }
        HRSRC found = FindResourceA(resource->hModule, resource->lpName, resource->lpType);
        // A resource that is not found and one that fails to load give the same error.
        HGLOBAL loaded = found != nullptr ? LoadResource(resource->hModule, found) : nullptr;
        if (loaded == nullptr) {
            return DXFILEERR_RESOURCENOTFOUND;
        }
        // The memory belongs to the loaded module, so nothing is freed here.
        bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
        size = SizeofResource(resource->hModule, found);
    } else {
        return DXFILEERR_BADVALUE;
    }
    FileBody body;
    // An empty file arrives here with size 0 and perhaps a null pointer.
    const HRESULT opened = OpenFileBody(bytes, size, &body);
    if (FAILED(opened)) {
        return opened;
    }
    *enumerator = new EnumObject(ParseDocumentBody(body, templates_));
    return DXFILE_OK;
}

HRESULT DirectXFile::RegisterTemplates(LPVOID data, DWORD size) {
    // The test switch gives the same error as a null block and leaves templates_ untouched.
    if (data == nullptr || ShouldFail(dxfile_testing::Call::RegisterTemplates)) {
        return DXFILEERR_BADVALUE;
    }
    FileBody body;
    const HRESULT opened = OpenFileBody(static_cast<const std::uint8_t*>(data), size, &body);
    if (FAILED(opened)) {
        return opened;
    }
    // Passed by address, so what is registered stays for later calls on this object.
    return ParseTemplateBody(body, &templates_);
}

} // namespace dxfile_internal
