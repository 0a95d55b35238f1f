// The objects handed out for a parsed file. Each holds the document, so the data they give
// stays valid for as long as any of them is alive.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "document.h"
#include "templates.h"

namespace dxfile_internal {

// Reference counting and QueryInterface's answer, shared by the interface classes below.
class Counted {
protected:
    virtual ~Counted() = default;

    ULONG AddReference() { return ++references_; }
    // Drops a reference; the last destroys the object.
    ULONG ReleaseReference();
    // The answer for an object that is `self` when `matches`, with one more reference.
    HRESULT Answer(bool matches, void* self, void** object);

private:
    ULONG references_ = 1;
};

class FileData final : public IDirectXFileData, private Counted {
public:
    FileData(std::shared_ptr<const Document> document, const DataObject* object);

    HRESULT QueryInterface(REFIID interfaceId, void** object) override;
    ULONG AddRef() override { return AddReference(); }
    ULONG Release() override { return ReleaseReference(); }
    HRESULT GetName(LPSTR name, DWORD* size) override;
    HRESULT GetData(LPCSTR member, DWORD* size, void** data) override;
    HRESULT GetType(const GUID** type) override;
    HRESULT GetNextObject(IDirectXFileObject** child) override;

private:
    ~FileData() override = default;

    std::shared_ptr<const Document> document_;
    const DataObject* object_;
    std::size_t nextChild_ = 0;
};

class FileDataReference final : public IDirectXFileDataReference, private Counted {
public:
    FileDataReference(std::shared_ptr<const Document> document, const Reference* reference);

    HRESULT QueryInterface(REFIID interfaceId, void** object) override;
    ULONG AddRef() override { return AddReference(); }
    ULONG Release() override { return ReleaseReference(); }
    HRESULT GetName(LPSTR name, DWORD* size) override;
    HRESULT Resolve(IDirectXFileData** data) override;

private:
    ~FileDataReference() override = default;

    std::shared_ptr<const Document> document_;
    const Reference* reference_;
};

class EnumObject final : public IDirectXFileEnumObject, private Counted {
public:
    explicit EnumObject(std::shared_ptr<const Document> document);

    HRESULT QueryInterface(REFIID interfaceId, void** object) override;
    ULONG AddRef() override { return AddReference(); }
    ULONG Release() override { return ReleaseReference(); }
    HRESULT GetNextDataObject(IDirectXFileData** data) override;

private:
    ~EnumObject() override = default;

    std::shared_ptr<const Document> document_;
    std::size_t next_ = 0;
};

class DirectXFile final : public IDirectXFile, private Counted {
public:
    HRESULT QueryInterface(REFIID interfaceId, void** object) override;
    ULONG AddRef() override { return AddReference(); }
    ULONG Release() override { return ReleaseReference(); }
    HRESULT CreateEnumObject(LPVOID source, DXFILELOADOPTIONS options,
                             IDirectXFileEnumObject** enumerator) override;
    HRESULT RegisterTemplates(LPVOID data, DWORD size) override;

private:
    ~DirectXFile() override = default;

    TemplateSet templates_;
};

// GetName's contract for a name that may be absent.
HRESULT CopyName(const std::string& text, bool present, LPSTR name, DWORD* size);

} // namespace dxfile_internal
