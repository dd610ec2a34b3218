/*
 * Exercises the store from catalogue parsing to refund, without real payments. The fixture starts
 * a Store with a catalogue, a hand-set clock and a listener that records what it is told.
 * Purchases are then started and ticked until their answers land in that record, where the tests
 * compare them with the store's own list. Calling Open again with the same file path plays a
 * restart of the game. The last two tests need no running store: they check receipt signatures and
 * catalogue parsing directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../BackendFixture.h"
#include "store/Store.h"
#include "store/StoreReceipt.h"

namespace {

using namespace store;

// A test key pair: the store signs with the first, a server checks with the second.
const std::string kPrivate = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8";

// Held by shared_ptr because the listener callbacks keep their own reference: a store from an
// earlier Open can still write to its old record. The optionals tell "never called" apart from
// "called with an empty list".
struct Heard {
    std::vector<Product> paid;
    std::vector<PurchaseFailureReason> failed;
    std::optional<std::vector<Product>> initialized;
    std::optional<InitializationFailureReason> initFailed;
};

class Store_Purchase : public ::testing::Test {
protected:
    void Open(const std::string& path = ":memory:") {
        StoreConfig c;
        c.databasePath = path;
        c.signingKey = kPrivate;
        c.answerTicks = 2;
        c.clock = [this] { return now; };
        c.log = [this](LogLevel, const std::string& line) { lines.push_back(line); };
        heard = std::make_shared<Heard>();
        // The new Store is built before the assignment destroys the old one, so during a second
        // Open both exist for a moment with the same path.
        store = std::make_unique<Store>(c, std::vector<CatalogueEntry>{{"com.test.coins", 120}, {"com.test.set", 480}});
        StoreListener l;
        auto h = heard;
        l.onInitialized = [h](const std::vector<Product>& p) { h->initialized = p; };
        l.onInitializeFailed = [h](InitializationFailureReason r) { h->initFailed = r; };
        l.processPurchase = [h](const Product& p) { h->paid.push_back(p); };
        l.onPurchaseFailed = [h](const Product&, PurchaseFailureReason r) { h->failed.push_back(r); };
        // The product "gone" has no catalogue entry on purpose; as the third definition it is the
        // one checked at index 2.
        store->Initialize({{"coins", "com.test.coins"}, {"set", "com.test.set"}, {"gone", "com.test.gone"}}, l);
        // Tests read the start result and re-reported purchases straight after Open, so both must
        // arrive within these three ticks.
        Tick(3);
    }
    // Advances the store only; `now` stays put until a test changes it.
    void Tick(int n) {
        for (int i = 0; i < n; ++i) store->Tick();
    }

    int64_t now = backendtest::kStartMs;
    std::vector<std::string> lines;
    std::shared_ptr<Heard> heard;
    // Declared last so that it is destroyed first: its clock and log callbacks reach into `now`
    // and `lines`.
    std::unique_ptr<Store> store;
};

TEST_F(Store_Purchase, ApprovedPurchaseIsPaidSignedForItsPlayerAndPendingUntilConfirmed) {
    Open();
    ASSERT_TRUE(heard->initialized);
    ASSERT_EQ(heard->initialized->size(), 3u);
    EXPECT_EQ((*heard->initialized)[0].localizedPriceString,
              "\xC2\xA5"
              "120");
    EXPECT_FALSE((*heard->initialized)[2].availableToPurchase) << "not in the store's catalogue";

    // A truthy result is a refusal at the start. False means the purchase was accepted and its
    // outcome comes through the listener.
    EXPECT_FALSE(store->InitiatePurchase("coins", AccountTag("user-a")));
    Tick(1);
    EXPECT_TRUE(heard->paid.empty()) << "the answer takes its ticks";
    Tick(1);
    ASSERT_EQ(heard->paid.size(), 1u);
    // A reference into the vector, valid only while nothing more is pushed to `paid`; the second
    // purchase below lands in `failed` instead.
    const Product& paid = heard->paid[0];
    std::string why;
    auto receipt = VerifyReceipt(paid.receipt, *PublicKeyOf(kPrivate), &why);
    ASSERT_TRUE(receipt) << why;
    EXPECT_EQ(receipt->transactionId, paid.transactionID);
    EXPECT_EQ(receipt->payload.productId, "com.test.coins");
    EXPECT_EQ(receipt->payload.obfuscatedAccountId, AccountTag("user-a"));
    EXPECT_EQ(store->Purchases().at(0).state, "pending");

    // A second purchase of a product still pending is refused, like the real store does.
    EXPECT_FALSE(store->InitiatePurchase("coins", AccountTag("user-a")));
    // This refusal also comes through the listener after two ticks, not from the start call.
    Tick(2);
    ASSERT_EQ(heard->failed.size(), 1u);
    EXPECT_EQ(heard->failed[0], PurchaseFailureReason::ExistingPurchasePending);

    EXPECT_TRUE(store->ConfirmPendingPurchase(paid.transactionID));
    EXPECT_FALSE(store->ConfirmPendingPurchase(paid.transactionID)) << "only once";
    EXPECT_EQ(store->Purchases().at(0).state, "confirmed");
    for (const std::string& line : lines) EXPECT_EQ(line.find(paid.receipt), std::string::npos) << line;
}

TEST_F(Store_Purchase, RefusedStartsAndAnswersTakeNoMoney) {
    Open();
    EXPECT_TRUE(store->InitiatePurchase("nothing", "tag")) << "unknown product, refused at the start";
    EXPECT_TRUE(store->InitiatePurchase("gone", "tag")) << "not sold by the store";
    struct Case {
        Answer answer;
        std::optional<PurchaseFailureReason> fault;
        PurchaseFailureReason expected;
    };
    // The last case approves the payment but injects a fault, so the fault must win over the
    // answer.
    for (const Case& c : {Case{Answer::Cancel, std::nullopt, PurchaseFailureReason::UserCancelled},
                          Case{Answer::Decline, std::nullopt, PurchaseFailureReason::PaymentDeclined},
                          Case{Answer::Approve, PurchaseFailureReason::Unknown, PurchaseFailureReason::Unknown}}) {
        heard->failed.clear();
        store->SetAnswer(c.answer);
        if (c.fault) store->FailNextPurchase(*c.fault);
        // Buying "set" each time also shows that a failed attempt leaves nothing pending, which
        // would change the next reason.
        EXPECT_FALSE(store->InitiatePurchase("set", "tag"));
        Tick(2);
        ASSERT_EQ(heard->failed.size(), 1u);
        EXPECT_EQ(heard->failed[0], c.expected);
    }
    EXPECT_TRUE(heard->paid.empty());
    EXPECT_TRUE(store->Purchases().empty());
    // An answer during the start call.
    store->SetAnswer(Answer::Approve);
    store->SetAnswerTicks(0);
    EXPECT_FALSE(store->InitiatePurchase("set", "tag"));
    // No Tick since the start: with zero answer ticks the listener has already run. The earlier
    // injected fault must be used up by now.
    EXPECT_EQ(heard->paid.size(), 1u);
}

TEST_F(Store_Purchase, UnconfirmedPurchasesAreReportedAfterEveryStartUntilConfirmedOrRefunded) {
    backendtest::TempFile file("store-restart.sqlite");
    Open(file.Path());
    ASSERT_FALSE(store->InitiatePurchase("coins", "tag"));
    ASSERT_FALSE(store->InitiatePurchase("set", "tag"));
    Tick(2);
    ASSERT_EQ(heard->paid.size(), 2u);
    const std::string coins = heard->paid[0].transactionID;
    store->ConfirmPendingPurchase(coins);

    // The game stopped before it confirmed the set: the next start reports it, receipt and all.
    Open(file.Path());
    // Open made a new record, so this counts only what the latest start reported.
    ASSERT_EQ(heard->paid.size(), 1u);
    EXPECT_EQ(heard->paid[0].definition.id, "set");
    EXPECT_FALSE(heard->paid[0].receipt.empty());
    Open(file.Path());
    EXPECT_EQ(heard->paid.size(), 1u) << "again, while it stays unconfirmed";

    // Past three days the store gives the money back and forgets it.
    now += 3LL * 24 * 60 * 60 * 1000 + 1;
    // Both purchases were made before `now` moved, so they are 259,200,001 ms old here, one past
    // three days.
    Open(file.Path());
    EXPECT_TRUE(heard->paid.empty());
    // Both purchases are equally old, so only the missing confirmation may lead to a refund.
    for (const PurchaseRecord& p : store->Purchases())
        EXPECT_EQ(p.state, p.storeSpecificId == "com.test.set" ? "refunded" : "confirmed");
}

TEST(Store_Receipt, AnAlteredOrForeignReceiptDoesNotVerify) {
    Receipt r{"GooglePlay", "GPA.1", {"GPA.1", "com.test.coins", 5, "token", "tag"}};
    const std::string signedText = *SignReceipt(r, kPrivate);
    const std::string publicKey = *PublicKeyOf(kPrivate);
    std::string why;
    ASSERT_TRUE(VerifyReceipt(signedText, publicKey, &why)) << why;

    std::string altered = signedText;
    // The replacement has the same 14 characters in length, so the text keeps its shape. The
    // product id must appear verbatim in the signed text, or replace throws.
    altered.replace(altered.find("com.test.coins"), 14, "com.test.coinz");
    const std::string otherKey = *PublicKeyOf("HwAdHBsaGRgXFhUUExIREA8ODQwLCgkIBwYFBAMCAQA");
    for (const auto& [text, key] : std::vector<std::pair<std::string, std::string>>{
             {altered, publicKey}, {signedText, otherKey}, {"{}", publicKey}, {"not json", publicKey}}) {
        EXPECT_FALSE(VerifyReceipt(text, key, &why)) << text;
        // "token" is the purchase token's value in the receipt above.
        EXPECT_EQ(why.find("token"), std::string::npos) << "the reason never quotes the receipt";
    }
    EXPECT_FALSE(SignReceipt(r, "short")) << "no key, no receipt";
}

TEST(Store_Catalogue, BrokenEntriesAreSkippedAndNamed) {
    std::vector<std::string> problems;
    auto list = Store::ParseCatalogue(
        R"({"products":[{"storeSpecificId":"a","price":120},{"storeSpecificId":"b"},{"price":5},)"
        R"({"storeSpecificId":"a","price":1},{"storeSpecificId":"c","price":-3},"x",{"storeSpecificId":"d","price":480}]})",
        &problems);
    // Of seven entries "a" at 120 and "d" at 480 are good. The five problems are a missing price,
    // a missing id, a repeated "a", a negative price and a bare string.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].storeSpecificId, "a");
    EXPECT_EQ(list[1].price, 480);
    EXPECT_EQ(problems.size(), 5u);
    EXPECT_TRUE(Store::ParseCatalogue("[1]", &problems).empty());
}

}  // namespace
