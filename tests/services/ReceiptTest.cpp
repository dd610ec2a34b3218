#include "BackendFixture.h"
#include "store/StoreReceipt.h"

namespace backendtest {
namespace {

const std::string kStorePrivate = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8";

class Backend_Receipt : public BackendTest {
protected:
    void SetUp() override {
        ServiceConfig c = Config();
        c.storePublicKey = *store::PublicKeyOf(kStorePrivate);
        Open(c);
    }
    // What the store would sign for that player and product.
    std::string Receipt(const User& user, const std::string& product, const std::string& tx = "GPA.7") {
        store::Receipt r{"GooglePlay", tx, {tx, product, now, "token", store::AccountTag(user.session.userId)}};
        return *store::SignReceipt(r, kStorePrivate);
    }
    Result<StampSheetIssue> Buy(const User& user, const std::string& item, const std::string& receipt) {
        std::vector<ConfigEntry> config = kSlotConfig;
        if (!receipt.empty()) config.push_back({"receipt", receipt});
        return Wait<StampSheetIssue>(
            [&](auto cb) { client->BuyShowcase(user.session, "coin-showcase", "coin-showcase", item, config, cb); });
    }
    static bool IsReceiptRefusal(const Error& e, ErrorKind kind) {
        return e.kind == kind && !e.details.empty() && e.details[0].component == "receipt";
    }
};

TEST_F(Backend_Receipt, AReceiptPaysForOneDeliveryOnly) {
    const User user = NewUser();
    const std::string receipt = Receipt(user, "com.kaopuzzle.coins.100");
    auto first = Buy(user, "coin_pack_100", receipt);
    ASSERT_TRUE(first.IsOk()) << first.error->FullText();
    // Two sheets for one receipt, issued before either ran: only one may run.
    auto second = Buy(user, "coin_pack_100", receipt);
    ASSERT_TRUE(second.IsOk());
    EXPECT_TRUE(Run(user.session, first.result->stampSheet, kShowcaseKeyId).empty());
    EXPECT_EQ(Balance(user.session), 100);
    auto again = Run(user.session, second.result->stampSheet, kShowcaseKeyId);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(IsReceiptRefusal(again[0], ErrorKind::Conflict)) << again[0].FullText();
    EXPECT_EQ(Balance(user.session), 100) << "nothing granted twice";
    // A replay after the delivery is refused at once, and says it was recorded.
    auto replay = Buy(user, "coin_pack_100", receipt);
    ASSERT_TRUE(replay.error);
    EXPECT_TRUE(IsReceiptRefusal(*replay.error, ErrorKind::Conflict));
    // The log tells what happened without the receipt.
    for (const std::string& line : logLines) EXPECT_EQ(line.find("token"), std::string::npos) << line;
}

TEST_F(Backend_Receipt, ReceiptsThatDoNotHoldGrantNothing) {
    const User user = NewUser();
    const User other = NewUser();
    std::string altered = Receipt(user, "com.kaopuzzle.coins.100");
    altered.replace(altered.find("coins.100"), 9, "coins.550");
    struct Case {
        const char* what;
        std::string item;
        std::string receipt;
        ErrorKind kind;
    };
    const std::vector<Case> cases{
        {"none", "coin_pack_100", "", ErrorKind::BadRequest},
        {"altered", "coin_pack_100", altered, ErrorKind::Unauthorized},
        {"another user's", "coin_pack_100", Receipt(other, "com.kaopuzzle.coins.100"), ErrorKind::Unauthorized},
        {"another product's", "coin_pack_1200", Receipt(user, "com.kaopuzzle.coins.100"), ErrorKind::BadRequest},
        {"not a receipt", "coin_pack_100", "{\"Store\":1}", ErrorKind::Unauthorized},
    };
    for (const Case& c : cases) {
        auto r = Buy(user, c.item, c.receipt);
        ASSERT_TRUE(r.error) << c.what;
        EXPECT_TRUE(IsReceiptRefusal(*r.error, c.kind)) << c.what << ": " << r.error->FullText();
    }
    // Older than the store keeps a purchase unrefunded.
    const std::string old = Receipt(user, "com.kaopuzzle.coins.100", "GPA.old");
    now += 3LL * 24 * 60 * kMinute + 1;
    const User later{user.account, LoginAs(user.account)};
    auto expired = Buy(later, "coin_pack_100", old);
    ASSERT_TRUE(expired.error);
    EXPECT_TRUE(IsReceiptRefusal(*expired.error, ErrorKind::BadRequest)) << expired.error->FullText();
    EXPECT_EQ(Balance(later.session), 0);
}

TEST_F(Backend_Receipt, AnItemSetAndACappedPackCountTheirPurchases) {
    const User user = NewUser();
    auto set = Buy(user, "item_set_starter", Receipt(user, "com.kaopuzzle.itemset.starter", "GPA.s1"));
    ASSERT_TRUE(set.IsOk());
    EXPECT_TRUE(Run(user.session, set.result->stampSheet, kShowcaseKeyId).empty());
    EXPECT_EQ(Balance(user.session), 50);
    // Capped at one: a second paid purchase is refused by the sheet and changes nothing.
    auto more = Buy(user, "item_set_starter", Receipt(user, "com.kaopuzzle.itemset.starter", "GPA.s2"));
    ASSERT_TRUE(more.IsOk());
    auto refused = Run(user.session, more.result->stampSheet, kShowcaseKeyId);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].kind, ErrorKind::Overflow);
    EXPECT_EQ(Balance(user.session), 50);
}

}  // namespace
}  // namespace backendtest
