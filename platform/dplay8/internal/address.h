// The address object: a service provider with an optional host name and port.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "dplay8/dplay8.h"

namespace dplay8_internal {

inline constexpr std::size_t kMaxHostnameUnits = 255;

struct AddressParts {
    bool hasProvider = false;
    GUID provider{};
    bool hasHostname = false;
    std::u16string hostname; // without its zero
    bool hasPort = false;
    DWORD port = 0;
};

// The URL forms of dplay8.h. Parsing fills *parts only on success; the host name's bytes
// are CP932 (the "A" form of the call).
bool ParseAddressURL(std::string_view url, AddressParts* parts);
// Components in the order provider, hostname (CP932), port, values %-escaped: the URL
// parses back to the same parts.
std::string FormatAddressURL(const AddressParts& parts);

class Address final : public IDirectPlay8Address {
public:
    Address() = default;
    explicit Address(const AddressParts& parts) : parts_(parts) {}

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT BuildFromURLA(CHAR* url) override;
    HRESULT Duplicate(IDirectPlay8Address** copy) override;
    HRESULT AddComponent(const WCHAR* name, const void* data, DWORD dataSize,
                         DWORD dataType) override;

    AddressParts Parts() const;

private:
    ~Address() = default;

    std::atomic<ULONG> references_{1};
    mutable std::mutex mutex_;
    AddressParts parts_;
};

// This layer's object behind an interface pointer; null for null or a foreign object.
Address* AsAddress(IDirectPlay8Address* address);

// CoCreateInstance's factory for CLSID_DirectPlay8Address.
HRESULT CreateAddress(REFIID interfaceId, LPVOID* object);

} // namespace dplay8_internal
