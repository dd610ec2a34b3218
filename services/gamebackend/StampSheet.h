#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gamebackend {

struct SheetAction {
    std::string action;
    nlohmann::json request;
};

// What a stamp sheet says. The sheet text is {"body": <body JSON text>, "signature": <HMAC-SHA256
// of that text under the key material of keyId, URL-safe Base64>}: signing the exact text needs
// no canonical form, and any change to it breaks the signature.
struct StampSheet {
    std::string transactionId;
    std::string userId;
    std::string keyId;
    int64_t issuedAt = 0;
    int64_t expiresAt = 0;
    std::vector<SheetAction> consumeActions;
    std::vector<SheetAction> acquireActions;

    std::string Sign(std::string_view keyMaterial) const;
    // Checks the signature first and reads the body only when it holds; throws ServiceError
    // (BadRequest for a text that is no sheet, Unauthorized for a signature that does not match).
    static StampSheet Verify(std::string_view sheetText, std::string_view keyMaterial);
};

}  // namespace gamebackend
