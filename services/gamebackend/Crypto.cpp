/*
 * Wraps OpenSSL digests, key derivation, randomness and authenticated encryption, and adds the
 * text encodings for their bytes. RandomBytes feeds the tokens, identifiers and Seal's nonces.
 * Errors take two routes: hashing, derivation and randomness throw on the failures they check,
 * while Seal, Open and FromBase64Url return nullopt for unusable input. Seal and Open share one
 * byte layout and have to change together.
 */
#include "gamebackend/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace gamebackend::crypto {

namespace {

// Both sizes are part of the sealed format; changing either makes existing sealed data unreadable.
// 12 bytes is also OpenSSL's default GCM nonce length, so no length is set on the context.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// The position of a character is its 6-bit value, and DecodeChar must stay its exact inverse.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

const unsigned char* Data(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Lets the early returns in Seal and Open release the context.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Returns -1 for anything outside the alphabet, including '=', so padded text is refused.
int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

Bytes Sha256(std::string_view data) {
    Bytes out(SHA256_DIGEST_LENGTH);
    SHA256(Data(data), data.size(), out.data());
    return out;
}

Bytes HmacSha256(std::string_view key, std::string_view data) {
    // Sized for the largest digest, then cut to the length HMAC reports, 32 bytes for SHA-256.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Data(data), data.size(), out.data(), &length) ==
        nullptr)
        throw std::runtime_error("HMAC-SHA256 failed");
    out.resize(length);
    return out;
}

// The same password, salt, iterations and length are needed to get the same bytes again, so
// changing one invalidates stored results.
Bytes Pbkdf2Sha256(std::string_view password, const Bytes& salt, int iterations, size_t length) {
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(length),
                          out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

Bytes RandomBytes(size_t count) {
    Bytes out(count);
    // A count of 0 returns an empty vector without asking the random source.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("random source failed");
    return out;
}

std::string RandomToken(size_t bytes) { return Base64Url(RandomBytes(bytes)); }

std::string NewUuid() {
    Bytes b = RandomBytes(16);
    // Puts version 4 in the high half of byte 6 and the variant bits 10 at the top of byte 8: 0xAB
    // becomes 0x4B, and 0xFF becomes 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    std::string hex = Hex(b);
    // Cuts the 32 digits into groups of 8, 4, 4, 4 and 12.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Differences are gathered without an early exit, and volatile keeps the compiler from adding
    // one.
    volatile unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff = static_cast<unsigned char>(diff | (a[i] ^ b[i]));
    return diff == 0;
}

std::optional<Bytes> Seal(const Bytes& key32, std::string_view plain, std::string_view aad) {
    if (key32.size() != 32) return std::nullopt;
    // out starts as the nonce alone. The cipher init reads it from there, and the later resize
    // keeps it as the first 12 bytes.
    Bytes out = RandomBytes(kNonceSize);
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key32.data(), out.data()) != 1)
        return std::nullopt;
    // A null output pointer marks the input as associated data: authenticated but not stored. It
    // has to go in before the text.
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &length, Data(aad), static_cast<int>(aad.size())) != 1)
        return std::nullopt;
    // GCM does not pad, so 5 bytes of text give 12 + 5 + 16 = 33.
    out.resize(kNonceSize + plain.size() + kTagSize);
    if (EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &length, Data(plain), static_cast<int>(plain.size())) !=
        1)
        return std::nullopt;
    int finalLength = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + length, &finalLength) != 1) return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kNonceSize + plain.size()) != 1)
        return std::nullopt;
    return out;
}

std::optional<std::string> Open(const Bytes& key32, const Bytes& sealed, std::string_view aad) {
    // Exactly 28 bytes is valid and opens to an empty text.
    if (key32.size() != 32 || sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const size_t textSize = sealed.size() - kNonceSize - kTagSize;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key32.data(), sealed.data()) != 1)
        return std::nullopt;
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &length, Data(aad), static_cast<int>(aad.size())) != 1)
        return std::nullopt;
    std::string plain(textSize, '\0');
    auto* plainData = reinterpret_cast<unsigned char*>(plain.data());
    if (EVP_DecryptUpdate(ctx.get(), plainData, &length, sealed.data() + kNonceSize, static_cast<int>(textSize)) != 1)
        return std::nullopt;
    Bytes tag(sealed.end() - kTagSize, sealed.end());
    // The expected tag must be set before the final step, which compares it. Until that step
    // succeeds the decrypted text is unverified, so a wrong key, aad or altered byte returns
    // nullopt instead of plain.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1) return std::nullopt;
    int finalLength = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), plainData + length, &finalLength) != 1) return std::nullopt;
    return plain;
}

std::string Base64Url(const Bytes& data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One leftover byte gives two characters and two give three. The single byte 0xFF becomes
    // "_w".
    if (i + 1 == data.size()) {
        const uint32_t v = uint32_t{data[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
    } else if (i + 2 == data.size()) {
        const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<Bytes> FromBase64Url(std::string_view text) {
    // A lone last character carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    Bytes out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = DecodeChar(c);
        if (v < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // Emits a byte once 8 bits are waiting. For "_w", 63 and 48 make 4080 with 12 bits;
        // shifting by 4 returns 0xFF.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::string Hex(const Bytes& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (uint8_t b : data) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace gamebackend::crypto
