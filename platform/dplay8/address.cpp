// The address object: its components, copies and the COM surface.

#include <cstring>

#include "address.h"
#include "test_switches.h"

namespace dplay8_internal {
namespace {

// Keeps an address as one AddressParts value guarded by mutex_. AddComponent changes the port or
// the hostname in place, while BuildFromURLA replaces the whole value with what ParseAddressURL
// read. Readers get a copy through Parts, which is also how Duplicate makes an independent
// address.
bool SameKey(const WCHAR* name, const WCHAR* key) {
    return std::u16string_view(name) == std::u16string_view(key);
}

// A string component's value: `dataSize` bytes of UTF-16 ending in its only zero.
bool ReadWideString(const void* data, DWORD dataSize, std::u16string* value) {
    // The size counts the closing zero: "ab" takes 6 bytes, 3 units, of which 2 count towards the
    // limit. A size of 2 is an empty string and is accepted.
    if (dataSize < 2 || dataSize % 2 != 0 || dataSize / 2 - 1 > kMaxHostnameUnits) {
        return false;
    }
    std::u16string text(dataSize / 2, u'\0');
    // Copying the bytes avoids relying on the caller's data being aligned for 16-bit units.
    std::memcpy(text.data(), data, dataSize);
    if (text.back() != u'\0') {
        return false;
    }
    text.pop_back();
    if (text.find(u'\0') != std::u16string::npos) {
        return false;
    }
    *value = std::move(text);
    return true;
}

} // namespace

HRESULT Address::QueryInterface(REFIID interfaceId, LPVOID* object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    if (interfaceId == IID_IDirectPlay8Address || interfaceId == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectPlay8Address*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Address::Release() {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT Address::BuildFromURLA(CHAR* url) {
    if (ShouldFail(dplay8_testing::Call::BuildFromURL)) {
        return DPNERR_INVALIDURL;
    }
    // This check must come before the parse, which builds a string view and would read through a
    // null pointer.
    if (url == nullptr) {
        return DPNERR_INVALIDPARAM;
    }
    // Parsing into a local leaves the present address untouched when the URL is refused, and keeps
    // the lock short.
    AddressParts parts;
    if (!ParseAddressURL(url, &parts)) {
        return DPNERR_INVALIDURL;
    }
    const std::lock_guard lock(mutex_);
    parts_ = std::move(parts);
    return DPN_OK;
}

HRESULT Address::Duplicate(IDirectPlay8Address** copy) {
    if (copy == nullptr) {
        return DPNERR_INVALIDPARAM;
    }
    *copy = nullptr;
    if (ShouldFail(dplay8_testing::Call::Duplicate)) {
        return DPNERR_OUTOFMEMORY;
    }
    *copy = new Address(Parts());
    return DPN_OK;
}

// Takes only a port or a hostname, each with its exact data type. Adding one that is already set
// replaces it, unlike in a URL, where a repeated key is an error.
HRESULT Address::AddComponent(const WCHAR* name, const void* data, DWORD dataSize, DWORD dataType) {
    if (ShouldFail(dplay8_testing::Call::AddComponent) || name == nullptr || data == nullptr) {
        return DPNERR_INVALIDPARAM;
    }
    const std::lock_guard lock(mutex_);
    if (SameKey(name, DPNA_KEY_PORT)) {
        DWORD port = 0;
        if (dataType != DPNA_DATATYPE_DWORD || dataSize != sizeof port) {
            return DPNERR_INVALIDPARAM;
        }
        std::memcpy(&port, data, sizeof port);
        if (port > 65535) {
            return DPNERR_INVALIDPARAM;
        }
        parts_.hasPort = true;
        parts_.port = port;
        return DPN_OK;
    }
    if (SameKey(name, DPNA_KEY_HOSTNAME)) {
        std::u16string hostname;
        if (dataType != DPNA_DATATYPE_STRING || !ReadWideString(data, dataSize, &hostname)) {
            return DPNERR_INVALIDPARAM;
        }
        parts_.hasHostname = true;
        parts_.hostname = std::move(hostname);
        return DPN_OK;
    }
    return DPNERR_INVALIDPARAM;
}

AddressParts Address::Parts() const {
    const std::lock_guard lock(mutex_);
    return parts_;
}

Address* AsAddress(IDirectPlay8Address* address) {
    return dynamic_cast<Address*>(address);
}

HRESULT CreateAddress(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(dplay8_testing::Call::CreateAddress)) {
        return REGDB_E_CLASSNOTREG;
    }
    // The new object starts with one reference and QueryInterface adds the caller's. The Release
    // below drops the first, which also destroys the object when the interface was refused.
    auto* address = new Address();
    const HRESULT result = address->QueryInterface(interfaceId, object);
    address->Release();
    return result;
}

} // namespace dplay8_internal
