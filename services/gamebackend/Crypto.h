#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The few primitives the service needs, over OpenSSL. Failures of the random source throw
// std::runtime_error: a service without randomness must not hand out guessable tokens.
namespace gamebackend::crypto {

using Bytes = std::vector<uint8_t>;

Bytes Sha256(std::string_view data);
Bytes HmacSha256(std::string_view key, std::string_view data);
Bytes Pbkdf2Sha256(std::string_view password, const Bytes& salt, int iterations, size_t length);

Bytes RandomBytes(size_t count);
// URL-safe Base64 of `bytes` random bytes, no padding.
std::string RandomToken(size_t bytes);
// A version-4 identifier, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string NewUuid();

// Time depends on the lengths only, never on where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);
inline bool ConstantTimeEquals(const Bytes& a, const Bytes& b) {
    return ConstantTimeEquals(std::string_view(reinterpret_cast<const char*>(a.data()), a.size()),
                              std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// AES-256-GCM with a fresh nonce; the result is nonce | ciphertext | tag. `aad` binds the
// ciphertext to where it is stored, so a row copied elsewhere does not open.
std::optional<Bytes> Seal(const Bytes& key32, std::string_view plain, std::string_view aad);
std::optional<std::string> Open(const Bytes& key32, const Bytes& sealed, std::string_view aad);

std::string Base64Url(const Bytes& data);
std::optional<Bytes> FromBase64Url(std::string_view text);
std::string Hex(const Bytes& data);

}  // namespace gamebackend::crypto
