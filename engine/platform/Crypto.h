#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Byte strings are std::string. Keys and IVs are never logged.
namespace Crypto {
inline constexpr size_t kAesBlockSize = 16;

// AES-128-CBC without PKCS#7: the plaintext is zero-padded to a multiple of 16 (nothing added
// when it already is one). nullopt (logged) when the key or IV is not 16 bytes.
std::optional<std::string> AesEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
// The padded plaintext, trailing zeros included; nullopt when the length is not a multiple of 16.
std::optional<std::string> AesDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// Standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Skips whitespace; nullopt on any other character outside the alphabet or on bad padding.
std::optional<std::string> Base64Decode(std::string_view text);

// Raw 32-byte digests.
std::string HmacSha256(std::string_view key, std::string_view data);
std::string Sha256(std::string_view data);
// Lower-case hex.
std::string ToHex(std::string_view bytes);
// Takes the same time wherever the first difference is (for signatures and MACs).
bool ConstantTimeEquals(std::string_view a, std::string_view b);
}  // namespace Crypto

}  // namespace eng
