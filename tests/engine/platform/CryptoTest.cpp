#include "platform/Crypto.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

namespace eng {
namespace {

using test::LogCapture;

constexpr std::string_view kKey = "Tq7mXo2PzLe9Ra4N";
constexpr std::string_view kIv = "Hs3vKw8YdNc5Ub1J";

// Expected values from `openssl enc -aes-128-cbc -nopad -K <key hex> -iv <iv hex>` over the
// zero-padded text, then `base64 -w0`.
TEST(Engine_Crypto, AesMatchesOpensslWithZeroPadding) {
    struct Case {
        std::string plain;
        const char* base64;
    };
    const Case cases[] = {
        // 24 bytes: padded with 8 zeros to two blocks.
        {R"({"keys":[],"values":[]})", "NxnPuzSvxbL9k4Qpsj8aJE/KtMouRCmOFetLlKG1qt4="},
        // Exactly one block: nothing added.
        {"0123456789abcdef", "Fd0CXA0LgRDVtfTOiIeXVg=="},
    };
    for (const Case& c : cases) {
        auto cipher = Crypto::AesEncrypt(c.plain, kKey, kIv);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(Crypto::Base64Encode(*cipher), c.base64);

        auto plain = Crypto::AesDecrypt(*cipher, kKey, kIv);
        ASSERT_TRUE(plain);
        std::string padded = c.plain;
        padded.resize((c.plain.size() + 15) / 16 * 16, '\0');
        EXPECT_EQ(*plain, padded);
    }
}

TEST(Engine_Crypto, AesRefusesBadLengthsAndKeys) {
    LogCapture log;
    auto cipher = Crypto::AesEncrypt("プレイヤー", kKey, kIv);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(Crypto::AesDecrypt(cipher->substr(0, 15), kKey, kIv), std::nullopt);
    EXPECT_EQ(Crypto::AesDecrypt(*cipher + "x", kKey, kIv), std::nullopt);
    EXPECT_EQ(Crypto::AesEncrypt("x", kKey.substr(0, 15), kIv), std::nullopt);
    EXPECT_EQ(Crypto::AesDecrypt(*cipher, kKey, "short"), std::nullopt);
    EXPECT_EQ(log.errors.size(), 4u);
    // Neither key nor IV leaks into the log.
    for (const auto& line : log.errors) EXPECT_EQ(line.find(kKey.substr(0, 15)), std::string::npos);
    // A wrong key still "decrypts" (there is no padding to check): the caller's parse must fail.
    auto garbage = Crypto::AesDecrypt(*cipher, "0000000000000000", kIv);
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->size(), cipher->size());
    EXPECT_EQ(garbage->find("プレイヤー"), std::string::npos);
}

TEST(Engine_Crypto, Base64KnownValuesAndRoundTrip) {
    // RFC 4648 section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Crypto::Base64Encode(plain), encoded);
        EXPECT_EQ(Crypto::Base64Decode(encoded), plain);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string encoded = Crypto::Base64Encode(all);
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Crypto::Base64Decode(encoded), all);
    // Whitespace anywhere is skipped (a save file ends with a line break).
    EXPECT_EQ(Crypto::Base64Decode(" Zm9v\r\nYmE=\n"), "fooba");
}

TEST(Engine_Crypto, Base64RefusesGarbage) {
    for (const char* bad :
         {"Zm9v!", "Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Zm9", "=Zg=", "Zg=a", "Zm-_", "Zm9vYg==="})
        EXPECT_EQ(Crypto::Base64Decode(bad), std::nullopt) << bad;
}

TEST(Engine_Crypto, DigestsMatchPublishedVectors) {
    // RFC 4231 test cases 1 and 2.
    EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // FIPS 180-2 "abc".
    EXPECT_EQ(Crypto::ToHex(Crypto::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Engine_Crypto, ConstantTimeEquals) {
    const std::string mac = Crypto::HmacSha256("k", "data");
    std::string lastByteOff = mac;
    lastByteOff.back() ^= 1;
    EXPECT_TRUE(Crypto::ConstantTimeEquals(mac, Crypto::HmacSha256("k", "data")));
    EXPECT_FALSE(Crypto::ConstantTimeEquals(mac, lastByteOff));
    EXPECT_FALSE(Crypto::ConstantTimeEquals(mac, mac.substr(0, 31)));
    EXPECT_FALSE(Crypto::ConstantTimeEquals(mac, ""));
    EXPECT_TRUE(Crypto::ConstantTimeEquals("", ""));
}

}  // namespace
}  // namespace eng
