/*
 * Turns a purchase into signed receipt text and turns such text back into a checked `Receipt`.
 * Signing serialises the payload once, signs those bytes and embeds the same text in the outer
 * JSON. Checking runs the other way in a fixed order: outer shape, key, signature, and then the
 * payload's own fields, so payload text is parsed after its signature has held. Keys come in as
 * Base64 text on each call and no state is kept between calls.
 */
#include "store/StoreReceipt.h"

#include <memory>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "gamebackend/Crypto.h"

namespace store {

namespace {

using nlohmann::json;
namespace crypto = gamebackend::crypto;

constexpr size_t kKeyBytes = 32;

// The deleters tie OpenSSL objects to `unique_ptr`, so the early returns below free them too.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Md = std::unique_ptr<EVP_MD_CTX, MdFree>;

Key PrivateKey(std::string_view b64) {
    auto raw = crypto::FromBase64Url(b64);
    // A raw Ed25519 key is 32 bytes. Undecodable text or another length ends as a null `Key`, the
    // same result as a refusal by OpenSSL, so callers test one thing.
    if (!raw || raw->size() != kKeyBytes) return nullptr;
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, raw->data(), raw->size()));
}

Key PublicKey(std::string_view b64) {
    auto raw = crypto::FromBase64Url(b64);
    if (!raw || raw->size() != kKeyBytes) return nullptr;
    return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw->data(), raw->size()));
}

std::string PayloadText(const ReceiptPayload& p) {
    json j = {{"orderId", p.orderId},
              {"productId", p.productId},
              {"purchaseTime", p.purchaseTime},
              {"purchaseToken", p.purchaseToken},
              {"obfuscatedAccountId", p.obfuscatedAccountId}};
    // `json` keeps object keys sorted, so equal payloads give equal text. `dump` throws if a
    // string is not valid UTF-8.
    return j.dump();
}

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

bool ReadPayload(const std::string& text, ReceiptPayload& p) {
    json j = json::parse(text, nullptr, false);
    // With exceptions off, bad syntax gives a discarded value, which is no object either, so this
    // one test covers both.
    if (!j.is_object()) return false;
    auto str = [&j](const char* name, std::string& out) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto time = j.find("purchaseTime");
    // A fraction such as 1.5 or a quoted number is refused here rather than converted.
    if (time == j.end() || !time->is_number_integer()) return false;
    p.purchaseTime = time->get<int64_t>();
    return str("orderId", p.orderId) && str("productId", p.productId) && str("purchaseToken", p.purchaseToken) &&
           str("obfuscatedAccountId", p.obfuscatedAccountId);
}

}  // namespace

std::string AccountTag(std::string_view userId) {
    // A hash, so the store never learns the player's account name.
    return crypto::Hex(crypto::Sha256(std::string("store-account:") + std::string(userId))).substr(0, 32);
}

std::optional<std::string> SignReceipt(const Receipt& receipt, std::string_view privateKeyB64) {
    Key key = PrivateKey(privateKeyB64);
    if (!key) return std::nullopt;
    const std::string payload = PayloadText(receipt.payload);
    Md md(EVP_MD_CTX_new());
    std::vector<uint8_t> signature(64);
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    size_t length = signature.size();
    // Ed25519 hashes inside the algorithm, so the digest argument stays null and the message must
    // be passed in one call.
    if (!md || EVP_DigestSignInit(md.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(md.get(), signature.data(), &length, reinterpret_cast<const unsigned char*>(payload.data()),
                       payload.size()) != 1)
        return std::nullopt;
    signature.resize(length);
    // The payload goes in as a string, not as a nested object: escaping and parsing it gives back
    // exactly the signed bytes.
    json j = {{"Store", receipt.store},
              {"TransactionID", receipt.transactionId},
              {"Payload", payload},
              {"Signature", crypto::Base64Url(signature)}};
    return j.dump();
}

std::optional<Receipt> VerifyReceipt(std::string_view text, std::string_view publicKeyB64, std::string* why) {
    json j = json::parse(text, nullptr, false);
    auto field = [&j](const char* name) -> const json* {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? &*it : nullptr;
    };
    // Past this check `field` cannot return null for these four names, which is why the later uses
    // dereference it directly.
    if (!j.is_object() || !field("Store") || !field("TransactionID") || !field("Payload") || !field("Signature")) {
        Fail(why, "not a store receipt");
        return std::nullopt;
    }
    Key key = PublicKey(publicKeyB64);
    if (!key) {
        Fail(why, "no store public key");
        return std::nullopt;
    }
    const std::string payload = field("Payload")->get<std::string>();
    auto signature = crypto::FromBase64Url(field("Signature")->get<std::string>());
    Md md(EVP_MD_CTX_new());
    // OpenSSL answers 0 for a mismatch and may answer a negative number for other errors, so the
    // test is against 1 and not for truth.
    if (!signature || !md || EVP_DigestVerifyInit(md.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestVerify(md.get(), signature->data(), signature->size(),
                         reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) != 1) {
        Fail(why, "receipt signature does not hold");
        return std::nullopt;
    }
    Receipt r;
    r.store = field("Store")->get<std::string>();
    r.transactionId = field("TransactionID")->get<std::string>();
    // The transaction id stands outside the signed text, so it has to equal the signed `orderId`.
    if (!ReadPayload(payload, r.payload) || r.payload.orderId != r.transactionId) {
        Fail(why, "receipt payload is unreadable");
        return std::nullopt;
    }
    return r;
}

std::optional<std::string> PublicKeyOf(std::string_view privateKeyB64) {
    Key key = PrivateKey(privateKeyB64);
    if (!key) return std::nullopt;
    std::vector<uint8_t> raw(kKeyBytes);
    size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), raw.data(), &length) != 1) return std::nullopt;
    raw.resize(length);
    return crypto::Base64Url(raw);
}

}  // namespace store
