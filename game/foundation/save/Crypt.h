#pragma once
#include <optional>
#include <string>

// The save file's cipher: AES-128-CBC, zero padding up to a whole block (none when the text
// already fills its blocks), Base64 text. Key and IV are 16-character settings; a file can only be
// read with the pair it was written with, so they never change between versions. Never logged.
class Crypt {
public:
    static std::string AesKey();
    static std::string AesIV();

    // nullopt (logged) when the key or IV setting is not 16 bytes.
    static std::optional<std::string> Encrypt(const std::string& text);
    // The deciphered buffer, zero padding included. nullopt when the text is not Base64 or not a
    // whole number of blocks.
    static std::optional<std::string> Decrypt(const std::string& cryptText);
};
