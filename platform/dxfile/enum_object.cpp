// The enumerator over a parsed file's top-level data objects.

#include "objects.h"

namespace dxfile_internal {

EnumObject::EnumObject(std::shared_ptr<const Document> document) : document_(std::move(document)) {}

HRESULT EnumObject::QueryInterface(REFIID interfaceId, void** object) {
    return Answer(interfaceId == IID_IDirectXFileEnumObject || interfaceId == IID_IUnknown,
                  static_cast<IDirectXFileEnumObject*>(this), object);
}

HRESULT EnumObject::GetNextDataObject(IDirectXFileData** data) {
    if (data == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    *data = nullptr;
    // The cursor moves only when an object is handed out, so once the list is used up each further
    // call repeats the same final result.
    if (next_ < document_->topLevel.size()) {
        *data = new FileData(document_, document_->topLevel[next_++]);
        return DXFILE_OK;
    }
    // Objects read before the damage have been delivered by now; the stored error replaces the
    // normal end code, so callers can tell a broken file from a finished one.
    return FAILED(document_->errorAfterTopLevel) ? document_->errorAfterTopLevel
                                                 : DXFILEERR_NOMOREOBJECTS;
}

} // namespace dxfile_internal
