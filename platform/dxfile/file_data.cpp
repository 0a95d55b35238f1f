// Data objects and data references of a parsed file.

#include <cstring>

#include "objects.h"

namespace dxfile_internal {
namespace {

// The one byte an empty member's data points to, so that no caller gets null with success.
const std::uint8_t kNoBytes = 0;

} // namespace

// *size is the buffer's capacity on entry and the bytes used, terminator included, on success. For
// "Cube" a null name asks for the size and gets 5; a 4-byte buffer fails with *size still 4.
HRESULT CopyName(const std::string& text, bool present, LPSTR name, DWORD* size) {
    if (size == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    // An absent name reports 0, while a present but empty one reports 1 for its terminator.
    if (!present) {
        if (name != nullptr && *size > 0) {
            name[0] = '\0';
        }
        *size = 0;
        return DXFILE_OK;
    }
    const std::size_t need = text.size() + 1;
    if (name == nullptr) {
        *size = static_cast<DWORD>(need);
        return DXFILE_OK;
    }
    if (*size < need) {
        return DXFILEERR_BADVALUE;
    }
    std::memcpy(name, text.c_str(), need);
    *size = static_cast<DWORD>(need);
    return DXFILE_OK;
}

FileData::FileData(std::shared_ptr<const Document> document, const DataObject* object)
    : document_(std::move(document)), object_(object) {}

HRESULT FileData::QueryInterface(REFIID interfaceId, void** object) {
    return Answer(interfaceId == IID_IDirectXFileData || interfaceId == IID_IDirectXFileObject ||
                      interfaceId == IID_IUnknown,
                  static_cast<IDirectXFileData*>(this), object);
}

HRESULT FileData::GetName(LPSTR name, DWORD* size) {
    return CopyName(object_->name, object_->hasName, name, size);
}

// Gives a pointer into the document's packed bytes, not a copy, so the caller must not free it and
// needs some object of this document alive while using it. A null member selects the whole object.
HRESULT FileData::GetData(LPCSTR member, DWORD* size, void** data) {
    if (size == nullptr || data == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    std::size_t begin = 0;
    std::size_t end = object_->bytes.size();
    if (member != nullptr) {
        const std::vector<Member>& members = object_->type->members;
        std::size_t i = 0;
        // The match is exact, case included, and the first member of that name wins.
        while (i < members.size() && members[i].name != member)
            ++i;
        if (i == members.size()) {
            return DXFILEERR_NOTFOUND;
        }
        // The offsets have one entry more than the members, so i + 1 is valid for the last one
        // too. With offsets 0, 4, 16, member 1 starts at 4 and has 12 bytes.
        begin = object_->memberOffsets[i];
        end = object_->memberOffsets[i + 1];
    }
    *size = static_cast<DWORD>(end - begin);
    *data = const_cast<std::uint8_t*>(end > begin ? object_->bytes.data() + begin : &kNoBytes);
    return DXFILE_OK;
}

HRESULT FileData::GetType(const GUID** type) {
    if (type == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    *type = &object_->type->id;
    return DXFILE_OK;
}

// The cursor belongs to this FileData, so another one made for the same data object starts again
// at the first child.
HRESULT FileData::GetNextObject(IDirectXFileObject** child) {
    if (child == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    *child = nullptr;
    if (nextChild_ >= object_->children.size()) {
        return DXFILEERR_NOMOREOBJECTS;
    }
    const Child& next = object_->children[nextChild_++];
    // A child has exactly one pointer set, so a null data means a reference, which is handed out
    // unresolved. Either new object starts with a count of one, which is the caller's to release.
    if (next.data != nullptr) {
        *child = new FileData(document_, next.data);
    } else {
        *child = new FileDataReference(document_, next.reference);
    }
    return DXFILE_OK;
}

FileDataReference::FileDataReference(std::shared_ptr<const Document> document,
                                     const Reference* reference)
    : document_(std::move(document)), reference_(reference) {}

HRESULT FileDataReference::QueryInterface(REFIID interfaceId, void** object) {
    return Answer(interfaceId == IID_IDirectXFileDataReference ||
                      interfaceId == IID_IDirectXFileObject || interfaceId == IID_IUnknown,
                  static_cast<IDirectXFileDataReference*>(this), object);
}

HRESULT FileDataReference::GetName(LPSTR name, DWORD* size) {
    return CopyName(reference_->name, reference_->hasName, name, size);
}

HRESULT FileDataReference::Resolve(IDirectXFileData** data) {
    if (data == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    // The lookup waits until this call, and each success makes a new FileData with its own child
    // cursor.
    const DataObject* target = document_->Resolve(*reference_);
    if (target == nullptr) {
        *data = nullptr;
        return DXFILEERR_BADDATAREFERENCE;
    }
    *data = new FileData(document_, target);
    return DXFILE_OK;
}

} // namespace dxfile_internal
