/*
 * Pins the cipher layer under the save file. A fixed text has to encipher to the ciphertext that
 * openssl gives for it, and deciphering hands the text back with its zero padding still attached.
 * The other tests cover the padding at block boundaries, input that has to be refused, and a key
 * changed through the settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "SaveSandbox.h"
#include "foundation/save/Crypt.h"
#include "platform/Crypto.h"

namespace {

// openssl enc -aes-128-cbc -nopad -K 5471376d586f32507a4c65395261344e
//   -iv 487333764b773859644e63355562314a | base64 -w0
// over this text followed by 3 NUL bytes (61 -> 64).
const std::string kPlain = R"({"keys":["UserDataSave"],"values":["{\"userName\":\"abc\"}"]})";
const std::string kCipherBase64 =
    "VwWB/2OsAbBrBKEnZUvJVK3HbnFlp+EKZcb4w0QvlpyDYIV52tOJqvqbiAJNnxfJxlPPlOPGYaqTlVvOlbg7cw==";

struct Foundation_Crypt : ::testing::Test {
    SaveSandbox sandbox;
};

TEST_F(Foundation_Crypt, MatchesOpenSslWithTheShippedKeyAndIV) {
    ASSERT_EQ(kPlain.size(), 61u);
    EXPECT_EQ(Crypt::Encrypt(kPlain), kCipherBase64);

    // The newline is added because a save file ends its Base64 with one, so Decrypt has to accept
    // it.
    auto plain = Crypt::Decrypt(kCipherBase64 + "\n");
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, kPlain + std::string(3, '\0')) << "the padding is returned, not removed";
    EXPECT_TRUE(sandbox.LoggedLine("暗号化解除します。"));
}

TEST_F(Foundation_Crypt, PadsWithZerosOnlyUpToTheNextWholeBlock) {
    struct Case {
        size_t length;
        size_t cipherBytes;
    };
    // A length of 33 needs three 16-byte blocks, so 48 cipher bytes come out and 15 NULs come
    // back. Lengths 0, 16 and 32 gain no block, whereas PKCS#7 padding would add one.
    for (Case c : {Case{0, 0}, Case{1, 16}, Case{16, 16}, Case{32, 32}, Case{33, 48}}) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'a');
        auto base64 = Crypt::Encrypt(text);
        ASSERT_TRUE(base64);
        EXPECT_EQ(eng::Crypto::Base64Decode(*base64)->size(), c.cipherBytes);
        auto back = Crypt::Decrypt(*base64);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, text + std::string(c.cipherBytes - c.length, '\0'));
    }
}

TEST_F(Foundation_Crypt, RefusesWhatIsNotBase64OrNotWholeBlocks) {
    EXPECT_FALSE(Crypt::Decrypt("not base64 @@"));
    // This is valid Base64, but 17 bytes are one more than a whole block.
    EXPECT_FALSE(Crypt::Decrypt(eng::Crypto::Base64Encode(std::string(17, 'x'))));
}

TEST_F(Foundation_Crypt, KeyAndIVComeFromTheSettings) {
    const std::string shipped = Crypt::AesKey();
    ASSERT_EQ(shipped, "Tq7mXo2PzLe9Ra4N");
    ASSERT_EQ(Crypt::AesIV(), "Hs3vKw8YdNc5Ub1J");
    eng::GameSettings().Set("saveAesKey", std::string("0123456789abcdef"));
    auto other = Crypt::Encrypt(kPlain);
    eng::GameSettings().Set("saveAesKey", std::string("short"));
    auto broken = Crypt::Encrypt(kPlain);
    eng::GameSettings().Set("saveAesKey", shipped);

    EXPECT_NE(other, kCipherBase64);
    EXPECT_FALSE(broken) << "a key that is not 16 bytes enciphers nothing";
    for (const auto& e : sandbox.errors) EXPECT_EQ(e.find("short"), std::string::npos) << "the key is never logged";
}

}  // namespace
