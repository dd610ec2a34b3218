/*
 * Turns text into Base64 of its AES cipher and back, fetching the key and IV from the settings at
 * each call. Decrypt undoes the two steps in reverse order, and a step that fails ends in nullopt.
 */
#include "foundation/save/Crypt.h"

#include "foundation/support/Loggeer.h"
#include "platform/Crypto.h"
#include "platform/Settings.h"

std::string Crypt::AesKey() { return eng::GameSettings().GetString("saveAesKey"); }

std::string Crypt::AesIV() { return eng::GameSettings().GetString("saveAesIV"); }

std::optional<std::string> Crypt::Encrypt(const std::string& text) {
    auto cipher = eng::Crypto::AesEncrypt(text, AesKey(), AesIV());
    if (!cipher) return std::nullopt;
    return eng::Crypto::Base64Encode(*cipher);
}

std::optional<std::string> Crypt::Decrypt(const std::string& cryptText) {
    Loggeer::DebugLog("暗号化解除します。");
    auto cipher = eng::Crypto::Base64Decode(cryptText);
    if (!cipher) return std::nullopt;
    return eng::Crypto::AesDecrypt(*cipher, AesKey(), AesIV());
}
