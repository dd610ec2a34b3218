#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The store's receipts: what the store signs when a purchase is paid, and how a server checks
// one. A receipt is JSON text {"Store", "TransactionID", "Payload", "Signature"}: the payload is
// itself JSON text, signed as it stands with the store's Ed25519 key (URL-safe Base64, no
// padding), so the server needs only the public key and no canonical form.
namespace store {

struct ReceiptPayload {
    std::string orderId;
    // The store-specific product id ("GooglePlay" id).
    std::string productId;
    int64_t purchaseTime = 0;
    std::string purchaseToken;
    // What the game set at the purchase to bind it to its player (never the player's id itself).
    std::string obfuscatedAccountId;
};

struct Receipt {
    std::string store;
    std::string transactionId;
    ReceiptPayload payload;
};

// The account tag the game sets at a purchase and a server expects in the receipt of `userId`.
std::string AccountTag(std::string_view userId);

// Nullopt when the key is no Ed25519 private key (32 bytes).
std::optional<std::string> SignReceipt(const Receipt& receipt, std::string_view privateKeyB64);

// Reads and checks a receipt: nullopt (and `why`) when it is no receipt or its signature does not
// hold under the public key. `why` never holds the receipt itself.
std::optional<Receipt> VerifyReceipt(std::string_view text, std::string_view publicKeyB64, std::string* why);

// The public key of a private one, both URL-safe Base64 (tests and tools).
std::optional<std::string> PublicKeyOf(std::string_view privateKeyB64);

}  // namespace store
