// The X-file reader on arbitrary bytes: as a file to enumerate with the retained-mode and
// skinning templates, and as a block of templates to register. The first byte chooses a
// header to put before the rest (none, text, binary with 32- or 64-bit floats, compressed
// text or binary), so that the fuzzer reaches the parsers at once. Every object the
// enumeration gives is walked as a model loader walks it: names, types, all data bytes,
// the members a mesh loader reads, the strings they point to, children and references.
// The bytes sit in a block of exactly their size, so any read beyond the file shows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dxfile/dxfile.h"
#include "platform/dxfile/skin_templates.h"
#include "win32/win32_testing.h"

namespace {

const char* const kMembers[] = {"nVertices", "vertices",    "nFaces",   "faces",
                                "normals",   "faceIndexes", "keys",     "matrixOffset",
                                "weights",   "frameMatrix", "faceColor"};

volatile unsigned sink = 0;

void Touch(const void* bytes, DWORD size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    unsigned sum = 0;
    for (DWORD i = 0; i < size; ++i)
        sum += p[i];
    sink = sink + sum;
}

void CheckName(IDirectXFileObject* object) {
    DWORD size = 0;
    if (object->GetName(nullptr, &size) != DXFILE_OK) std::abort();
    if (size == 0) return;
    char* name = new char[size];
    DWORD given = size;
    if (object->GetName(name, &given) != DXFILE_OK || given != size ||
        std::strlen(name) + 1 != size) {
        std::abort();
    }
    delete[] name;
}

void TouchString(IDirectXFileData* data, const char* member) {
    DWORD size = 0;
    void* bytes = nullptr;
    if (data->GetData(member, &size, &bytes) != DXFILE_OK) return;
    if (size != sizeof(char*)) std::abort();
    const char* text = nullptr;
    std::memcpy(&text, bytes, sizeof text);
    sink = sink + static_cast<unsigned>(std::strlen(text));
}

void Walk(IDirectXFileData* data, int depth) {
    if (depth > 1000) std::abort(); // the reader nests far less deep
    const GUID* type = nullptr;
    if (data->GetType(&type) != DXFILE_OK || type == nullptr) std::abort();
    CheckName(data);
    DWORD size = 0;
    void* bytes = nullptr;
    if (data->GetData(nullptr, &size, &bytes) != DXFILE_OK || bytes == nullptr) std::abort();
    Touch(bytes, size);
    for (const char* member : kMembers) {
        DWORD memberSize = 0;
        void* memberBytes = nullptr;
        if (data->GetData(member, &memberSize, &memberBytes) == DXFILE_OK) {
            if (memberSize > size) std::abort();
            Touch(memberBytes, memberSize);
        }
    }
    if (*type == TID_D3DRMTextureFilename) TouchString(data, "filename");
    if (*type == DXFILEOBJ_SkinWeights) TouchString(data, "transformNodeName");
    for (;;) {
        IDirectXFileObject* child = nullptr;
        if (data->GetNextObject(&child) != DXFILE_OK) break;
        CheckName(child);
        IDirectXFileData* childData = nullptr;
        IDirectXFileDataReference* reference = nullptr;
        if (child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(&childData)) ==
            S_OK) {
            Walk(childData, depth + 1);
            childData->Release();
        } else if (child->QueryInterface(IID_IDirectXFileDataReference,
                                         reinterpret_cast<LPVOID*>(&reference)) == S_OK) {
            IDirectXFileData* target = nullptr;
            if (reference->Resolve(&target) == DXFILE_OK) {
                CheckName(target);
                target->Release();
            }
            reference->Release();
        } else {
            std::abort();
        }
        child->Release();
    }
}

IDirectXFile* NewFile() {
    IDirectXFile* file = nullptr;
    if (CoCreateInstance(CLSID_CDirectXFile, nullptr, CLSCTX_ALL, IID_IDirectXFile,
                         reinterpret_cast<LPVOID*>(&file)) != S_OK) {
        std::abort();
    }
    return file;
}

// One file object with the loader's templates, for every input.
IDirectXFile* LoaderFile() {
    static IDirectXFile* const file = [] {
        IDirectXFile* made = NewFile();
        if (made->RegisterTemplates(const_cast<unsigned char*>(D3DRM_XTEMPLATES),
                                    D3DRM_XTEMPLATE_BYTES) != DXFILE_OK ||
            made->RegisterTemplates(const_cast<char*>(xfile_test::kSkinTemplates),
                                    sizeof xfile_test::kSkinTemplates - 1) != DXFILE_OK) {
            std::abort();
        }
        return made;
    }();
    return file;
}

const char* const kHeaders[] = {"",
                                "xof 0302txt 0032",
                                "xof 0302bin 0032",
                                "xof 0303bin 0064",
                                "xof 0302tzip0032",
                                "xof 0302bzip0064"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* header = kHeaders[data[0] % (sizeof kHeaders / sizeof kHeaders[0])];
    const std::size_t headerSize = std::strlen(header);
    const std::size_t fileSize = headerSize + size - 1;
    unsigned char* file = new unsigned char[fileSize];
    std::memcpy(file, header, headerSize);
    if (size > 1) std::memcpy(file + headerSize, data + 1, size - 1);

    win32_testing::AddResource("FUZZ", "XFILE", file, fileSize);
    DXFILELOADRESOURCE resource{nullptr, "FUZZ", "XFILE"};
    IDirectXFileEnumObject* enumerator = nullptr;
    if (LoaderFile()->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, &enumerator) ==
        DXFILE_OK) {
        for (;;) {
            IDirectXFileData* object = nullptr;
            if (enumerator->GetNextDataObject(&object) != DXFILE_OK) break;
            Walk(object, 0);
            object->Release();
        }
        enumerator->Release();
    }
    win32_testing::ClearAddedResources();

    // The same bytes as a block of templates, on a file object of its own.
    IDirectXFile* templates = NewFile();
    templates->RegisterTemplates(file, static_cast<DWORD>(fileSize));
    templates->Release();
    delete[] file;
    return 0;
}
