// Proof of the session password by challenge and response. The host sends a fresh random
// nonce; the connector answers with crypto_auth (HMAC-SHA-512-256) over the application
// GUID, the nonce and its name, keyed with a hash of the password. The password itself is
// never stored, sent or logged: each side keeps only the derived key, wiped when dropped.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dplay8/dplay8.h"
#include "wire.h"

namespace dplay8_internal {

// libsodium's start; true when it is usable. Thread-safe, cheap after the first call.
bool StartCrypto();

// The key made from a password, zeroed when it goes.
class PasswordKey {
public:
    static constexpr std::size_t kBytes = 32;

    PasswordKey() = default;
    // `password` in UTF-16 units, as DirectPlay takes it; the empty password has a key too.
    explicit PasswordKey(std::u16string_view password);
    ~PasswordKey();
    PasswordKey(const PasswordKey& other) = default;
    PasswordKey& operator=(const PasswordKey& other) = default;

    const std::uint8_t* Bytes() const { return bytes_.data(); }

private:
    std::array<std::uint8_t, kBytes> bytes_{};
};

// A nonce from the system's random source.
Nonce RandomNonce();

Tag MakeProof(const PasswordKey& key, const GUID& application, const Nonce& nonce,
              std::u16string_view name);
// Checks `tag` in constant time.
bool CheckProof(const PasswordKey& key, const GUID& application, const Nonce& nonce,
                std::u16string_view name, const Tag& tag);

} // namespace dplay8_internal
