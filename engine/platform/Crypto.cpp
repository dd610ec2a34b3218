/*
 * Wraps OpenSSL for AES-128-CBC, HMAC-SHA256 and SHA-256, and adds Base64, hex and a constant-time
 * comparison of its own. AesEncrypt and AesDecrypt make sure the input is whole blocks and share
 * RunCipher, which checks the key and IV and runs one pass. The functions keep no state between
 * calls. The ciphers and Base64Decode report failure as nullopt, the digests as an empty string.
 */
#include "platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/Log.h"

namespace eng::Crypto {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// One pass of AES-128-CBC over whole blocks, padding off.
std::optional<std::string> RunCipher(std::string_view input, std::string_view key, std::string_view iv, bool encrypt) {
    // OpenSSL reads 16 bytes from each pointer and is never told a length, so a shorter key or IV
    // would be read past its end.
    if (key.size() != kAesBlockSize || iv.size() != kAesBlockSize) {
        Log::Error("AES-128-CBC needs a 16-byte key and IV");
        return std::nullopt;
    }
    // The smart pointer frees the context on the failure returns as well.
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        Log::Error("AES-128-CBC could not start");
        return std::nullopt;
    }
    // One spare block leaves room for what the update and final calls may write; the resize below
    // cuts the string to the bytes really produced.
    std::string out(input.size() + kAesBlockSize, '\0');
    int written = 0;
    int tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1) {
        Log::Error("AES-128-CBC failed");
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. '=' gives -1 too, so Base64Decode has to deal with padding before it
// calls this.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<std::string> AesEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    std::string padded(plain);
    // Rounds up to whole blocks: 17 bytes become 32, 16 stay 16 and 0 stay 0. The original length
    // is not stored, so a caller whose data may end in zeros must keep it elsewhere.
    padded.resize((plain.size() + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize, '\0');
    return RunCipher(padded, key, iv, true);
}

std::optional<std::string> AesDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    // With padding off, the final call would fail on a partial block anyway; checking first puts
    // the size in the log. Empty input passes.
    if (cipher.size() % kAesBlockSize != 0) {
        Log::Error("AES-128-CBC: " + std::to_string(cipher.size()) + " bytes is not a whole number of blocks");
        return std::nullopt;
    }
    return RunCipher(cipher, key, iv, false);
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        // Missing bytes count as zero, so a short last group still fills 24 bits.
        for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes need n + 1 symbols and the rest is '='. For "M" (0x4D) v is 0x4D0000, which
        // gives indexes 19 and 16, so "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string out;
    uint32_t v = 0;
    int count = 0;    // symbols in the current quantum
    int padding = 0;  // '=' seen; only the end of the last quantum may hold them
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            // "xx==" and "xxx=" only.
            if (count < 2 || count + padding >= 4) return std::nullopt;
            ++padding;
            continue;
        }
        int d = Base64Value(c);
        // Nothing but whitespace and further padding may follow a '=', so two padded texts joined
        // together are refused.
        if (d < 0 || padding > 0) return std::nullopt;
        v = (v << 6) | static_cast<uint32_t>(d);
        if (++count == 4) {
            out += static_cast<char>((v >> 16) & 0xFF);
            out += static_cast<char>((v >> 8) & 0xFF);
            out += static_cast<char>(v & 0xFF);
            v = 0;
            count = 0;
        }
    }
    if (padding > 0) {
        if (count + padding != 4) return std::nullopt;
        // Moves the bits to where a full group would have them. "TQ==" leaves 1232 in v; shifted
        // by 12 it is 0x4D0000, whose top byte is "M". Three symbols yield a second byte.
        v <<= 6 * padding;
        out += static_cast<char>((v >> 16) & 0xFF);
        if (count == 3) out += static_cast<char>((v >> 8) & 0xFF);
    } else if (count != 0) {
        return std::nullopt;
    }
    return out;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(data), data.size(), digest, &size)) {
        Log::Error("HMAC-SHA256 failed");
        // Empty means failure, since a real digest is 32 bytes long.
        return {};
    }
    return std::string(reinterpret_cast<char*>(digest), size);
}

std::string Sha256(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        Log::Error("SHA-256 failed");
        return {};
    }
    return std::string(reinterpret_cast<char*>(digest), size);
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned loop variable keeps b >> 4 within 0 to 15; a negative char would index before
    // the table. 0xAF gives "af".
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Lengths are public (a digest has a fixed size); only the contents are compared in constant time.
    if (a.size() != b.size()) return false;
    // Two empty strings are equal without a call, because an empty view may hold a null pointer.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace eng::Crypto
