// The password proof on libsodium: a keyed BLAKE2b hash of the password as the key,
// crypto_auth over the challenge.

#include <vector>

#include <sodium.h>

#include "password_proof.h"

namespace dplay8_internal {
namespace {

// libsodium gets bare pointers to the key and the tag and cannot check their sizes, so a mismatch
// has to stop the build.
static_assert(PasswordKey::kBytes == crypto_auth_KEYBYTES);
static_assert(kTagBytes == crypto_auth_BYTES);

// Keeps keys of this layer apart from any other use of the same password.
constexpr unsigned char kKeyDomain[] = "Velkan DirectPlay8 session password";

// The bytes that the proof covers. The GUID and the nonce have fixed sizes and the name comes
// last, so no length fields are needed. Each unit goes in low byte first whatever the machine's
// order: 0x0041 becomes 41 00.
std::vector<std::uint8_t> ProofInput(const GUID& application, const Nonce& nonce,
                                     std::u16string_view name) {
    std::vector<std::uint8_t> input;
    const auto guid = GuidBytes(application);
    input.insert(input.end(), guid.begin(), guid.end());
    input.insert(input.end(), nonce.begin(), nonce.end());
    for (const char16_t unit : name) {
        input.push_back(static_cast<std::uint8_t>(unit));
        input.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return input;
}

} // namespace

bool StartCrypto() {
    // sodium_init returns 1 when it has already run, so only a negative value is a failure.
    return sodium_init() >= 0;
}

PasswordKey::PasswordKey(std::u16string_view password) {
    std::vector<std::uint8_t> bytes;
    // Reserved in full so that the vector never reallocates and leaves part of the password in
    // freed memory.
    bytes.reserve(password.size() * 2);
    for (const char16_t unit : password) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    // The domain text is the hash key, without its closing zero.
    crypto_generichash(bytes_.data(), bytes_.size(), bytes.data(), bytes.size(), kKeyDomain,
                       sizeof kKeyDomain - 1);
    sodium_memzero(bytes.data(), bytes.size());
}

PasswordKey::~PasswordKey() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

Nonce RandomNonce() {
    Nonce nonce;
    randombytes_buf(nonce.data(), nonce.size());
    return nonce;
}

// Depends on the nonce, so a proof made for one challenge does not fit another.
Tag MakeProof(const PasswordKey& key, const GUID& application, const Nonce& nonce,
              std::u16string_view name) {
    const std::vector<std::uint8_t> input = ProofInput(application, nonce, name);
    Tag tag;
    crypto_auth(tag.data(), input.data(), input.size(), key.Bytes());
    return tag;
}

bool CheckProof(const PasswordKey& key, const GUID& application, const Nonce& nonce,
                std::u16string_view name, const Tag& tag) {
    const std::vector<std::uint8_t> input = ProofInput(application, nonce, name);
    // The library compares in constant time, so timing does not show how much of a tag matched.
    return crypto_auth_verify(tag.data(), input.data(), input.size(), key.Bytes()) == 0;
}

} // namespace dplay8_internal
