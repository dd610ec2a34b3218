/*
 * Turns a StampSheet into signed text and back. Sign serialises the fields and wraps that text
 * with its HMAC; Verify recomputes the HMAC over the received body text, then parses it. Both
 * sides must use the same field names and key material.
 */
#include "gamebackend/StampSheet.h"

#include "gamebackend/Crypto.h"
#include "gamebackend/ServiceError.h"

namespace gamebackend {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Requests are held as plain json, which sorts its keys, while the sheet is ordered_json; dumping
// and parsing again converts between the two types.
ordered_json ActionsJson(const std::vector<SheetAction>& actions) {
    ordered_json list = ordered_json::array();
    for (const auto& a : actions)
        list.push_back({{"action", a.action}, {"request", ordered_json::parse(a.request.dump())}});
    return list;
}

// at() throws a json exception on a missing field, which Verify reports as an unreadable body.
std::vector<SheetAction> ReadActions(const json& body, const char* name) {
    std::vector<SheetAction> out;
    for (const json& a : body.at(name)) out.push_back({a.at("action").get<std::string>(), a.at("request")});
    return out;
}

}  // namespace

std::string StampSheet::Sign(std::string_view keyMaterial) const {
    ordered_json body;
    body["transactionId"] = transactionId;
    body["userId"] = userId;
    body["keyId"] = keyId;
    body["issuedAt"] = issuedAt;
    body["expiresAt"] = expiresAt;
    body["consumeActions"] = ActionsJson(consumeActions);
    body["acquireActions"] = ActionsJson(acquireActions);
    // This string is both signed and embedded. Dumping the body a second time for either use would
    // risk a mismatch.
    const std::string text = body.dump();
    ordered_json sheet;
    sheet["body"] = text;
    sheet["signature"] = crypto::Base64Url(crypto::HmacSha256(keyMaterial, text));
    return sheet.dump();
}

StampSheet StampSheet::Verify(std::string_view sheetText, std::string_view keyMaterial) {
    std::string bodyText;
    std::string signature;
    try {
        const json sheet = json::parse(sheetText);
        // Taken as a string, not as a nested object, so the HMAC covers the exact bytes that were
        // signed.
        bodyText = sheet.at("body").get<std::string>();
        signature = sheet.at("signature").get<std::string>();
    } catch (const json::exception&) {
        Refuse(ErrorKind::BadRequest, "not a stamp sheet", "stampSheet", "unreadable");
    }
    const std::string expected = crypto::Base64Url(crypto::HmacSha256(keyMaterial, bodyText));
    // The comparison takes the same time wherever the texts differ, so timing does not reveal how
    // much of a signature matched.
    if (!crypto::ConstantTimeEquals(expected, signature))
        Refuse(ErrorKind::Unauthorized, "stamp sheet signature does not match", "stampSheet", "signature");
    try {
        const json body = json::parse(bodyText);
        StampSheet s;
        s.transactionId = body.at("transactionId").get<std::string>();
        s.userId = body.at("userId").get<std::string>();
        s.keyId = body.at("keyId").get<std::string>();
        s.issuedAt = body.at("issuedAt").get<int64_t>();
        s.expiresAt = body.at("expiresAt").get<int64_t>();
        s.consumeActions = ReadActions(body, "consumeActions");
        s.acquireActions = ReadActions(body, "acquireActions");
        return s;
    } catch (const json::exception&) {
        // Signed by us but unreadable: our own fault, not the caller's.
        Refuse(ErrorKind::Internal, "stamp sheet body unreadable", "stampSheet", "body");
    }
}

}  // namespace gamebackend
