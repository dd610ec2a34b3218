/*
 * Checks that store purchases are paid for by a signed receipt, once, and that a purchase opens
 * just the grants it stands for. The tests sign receipts themselves and give the client the
 * matching public key. Buy trades a receipt for a stamp sheet, and running that sheet delivers the
 * goods, so a purchase can be refused at either step. For item sets there is a further stage: the
 * items are fetched through separate exchanges, which the recorded purchase pays for.
 */
#include "BackendFixture.h"
#include "store/StoreReceipt.h"

namespace backendtest {
namespace {

// Signing key of the pretended store. The client gets the public key derived from it, so a receipt
// signed with another key would not verify.
const std::string kStorePrivate = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8";

class Backend_Receipt : public BackendTest {
protected:
    // The base SetUp is not called; the store key has to be in the configuration before the client
    // opens.
    void SetUp() override {
        ServiceConfig c = Config();
        c.storePublicKey = *store::PublicKeyOf(kStorePrivate);
        Open(c);
    }
    // What the store would sign for that player and product.
    std::string Receipt(const User& user, const std::string& product, const std::string& tx = "GPA.7") {
        // The transaction id goes in twice, outside and inside the payload. The tag ties the
        // receipt to one user, and now becomes the time its age is measured from. The literal
        // "token" is what a test below searches the log for. Calls that leave tx out share one
        // transaction id.
        store::Receipt r{"GooglePlay", tx, {tx, product, now, "token", store::AccountTag(user.session.userId)}};
        return *store::SignReceipt(r, kStorePrivate);
    }
    // Asks for the sheet only; nothing is delivered until the caller runs it with kShowcaseKeyId.
    // An empty receipt adds no config entry at all, which is how the missing receipt is tested.
    Result<StampSheetIssue> Buy(const User& user, const std::string& item, const std::string& receipt) {
        std::vector<ConfigEntry> config = kSlotConfig;
        if (!receipt.empty()) config.push_back({"receipt", receipt});
        return Wait<StampSheetIssue>(
            [&](auto cb) { client->BuyShowcase(user.session, "coin-showcase", "coin-showcase", item, config, cb); });
    }
    // The kind alone would not do, since other refusals share it: the first detail must also name
    // the receipt as the cause.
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
    // The first run used up the receipt, so the second sheet fails when it runs although it was
    // issued properly. The balance stays at 100 instead of reaching 200.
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
    // Both texts are nine characters long, so only the product changes and the old signature
    // stays. If the text were not found, replace would throw, so the case can't go on with an
    // unaltered receipt.
    std::string altered = Receipt(user, "com.kaopuzzle.coins.100");
    altered.replace(altered.find("coins.100"), 9, "coins.550");
    struct Case {
        const char* what;
        std::string item;
        std::string receipt;
        ErrorKind kind;
    };
    // The altered receipt also names the wrong product for coin_pack_100, yet Unauthorized is
    // expected where another product's receipt gives BadRequest: the signature is judged before
    // the product.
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
    // One clock unit past three days. The receipt was signed before the jump, so it carries the
    // old time.
    now += 3LL * 24 * 60 * kMinute + 1;
    // A new login to the same account: the user id still matches the receipt's tag, which leaves
    // age as the reason for the refusal.
    const User later{user.account, LoginAs(user.account)};
    auto expired = Buy(later, "coin_pack_100", old);
    ASSERT_TRUE(expired.error);
    EXPECT_TRUE(IsReceiptRefusal(*expired.error, ErrorKind::BadRequest)) << expired.error->FullText();
    EXPECT_EQ(Balance(later.session), 0);
}

// The two receipts have different transaction ids, so the second sheet fails on the purchase
// counter with Overflow and not on a reused receipt, which would be Conflict. The 50 coins of the
// first purchase stay as they are.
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

// The shipped master data as it is: an item set's items are granted only for a purchase of it.
class Backend_SetGrant : public Backend_Receipt {
protected:
    // Replaces the parent's SetUp, so the store key is set here again before the client opens with
    // the shipped data.
    void SetUp() override {
        ServiceConfig c = Config();
        c.storePublicKey = *store::PublicKeyOf(kStorePrivate);
        Open(c, ShippedMaster());
    }
    // True when the sheet was issued and also ran without errors. False doesn't tell which of the
    // two steps refused. A true result has changed the wallets and used up what paid for it, so
    // the order of calls in a test matters.
    bool Granted(const User& user, const std::string& rate, int64_t count = 1) {
        auto issue = Exchange(user.session, "Reward", rate, count);
        return issue.IsOk() && Run(user.session, issue.result->stampSheet).empty();
    }
    // Returns nothing because ASSERT needs a void function. A failed ASSERT leaves this helper,
    // not the calling test.
    void BuySet(const User& user, const std::string& item, const std::string& product, const std::string& tx) {
        auto set = Buy(user, item, Receipt(user, product, tx));
        ASSERT_TRUE(set.IsOk()) << set.error->FullText();
        ASSERT_TRUE(Run(user.session, set.result->stampSheet, kShowcaseKeyId).empty());
    }
    static std::string Rate(const std::string& item) { return "Reward_" + item + "1"; }

    // Each name serves twice: as the wallet's namespace in Balance and, through Rate, as the
    // middle of a rate name such as "Reward_hammer1".
    const std::vector<std::string> items{"hammer", "magatama", "jyuzu", "omamori", "kongousyo", "bomb", "magicStone"};
};

TEST_F(Backend_SetGrant, ABoughtSetPaysForItsItemsOnceAndForNothingElse) {
    const User user = NewUser();
    // Today's daily pick could pay for any one item: taken first.
    ASSERT_TRUE(Granted(user, "Reward_life1"));
    for (const std::string& item : items) EXPECT_FALSE(Granted(user, Rate(item), 3)) << "not bought yet";
    BuySet(user, "item_set_3", "com.kaopuzzle.itemset.3", "GPA.3a");
    // A request for 4 is refused as a whole and takes nothing from the 3 that are open, as the
    // loop over the items shows further down.
    EXPECT_FALSE(Granted(user, "Reward_hammer1", 4)) << "more than the set gives";
    EXPECT_FALSE(Granted(user, "Reward_coin50")) << "nothing the set gives";
    EXPECT_FALSE(Granted(user, "Reward_life1"));
    for (const std::string& item : items) EXPECT_TRUE(Granted(user, Rate(item), 3)) << item;
    // A delivery replayed, whole or in part, grants nothing.
    for (const std::string& item : items) {
        EXPECT_FALSE(Granted(user, Rate(item), 3)) << item;
        EXPECT_FALSE(Granted(user, Rate(item))) << item;
        EXPECT_EQ(Balance(user.session, item), 3) << item;
    }
    EXPECT_EQ(Balance(user.session), 100) << "the set's own coins, paid";
}

TEST_F(Backend_SetGrant, EachPurchaseKeepsItsGrantsUntilTheyAreDelivered) {
    const User user = NewUser();
    ASSERT_TRUE(Granted(user, "Reward_life1"));
    // Two bought before either was delivered: neither replaces the other.
    BuySet(user, "item_set_3", "com.kaopuzzle.itemset.3", "GPA.3a");
    BuySet(user, "item_set_3", "com.kaopuzzle.itemset.3", "GPA.3b");
    // Each purchase allows 3 hammers, so the two together pay for two requests of 3 and then for
    // nothing more. The bombs below are counted apart from the hammers: all 6 are still open and
    // can be taken in one request.
    EXPECT_TRUE(Granted(user, "Reward_hammer1", 3));
    EXPECT_TRUE(Granted(user, "Reward_hammer1", 3));
    EXPECT_FALSE(Granted(user, "Reward_hammer1"));
    EXPECT_TRUE(Granted(user, "Reward_bomb1", 6)) << "both purchases' bombs at once";
    EXPECT_FALSE(Granted(user, "Reward_bomb1"));
    // A clear's open grants beside a set's delivery: each is paid, neither is refused for the other.
    BuySet(user, "item_set_starter", "com.kaopuzzle.itemset.starter", "GPA.s1");
    ASSERT_TRUE(CountUp(user.session, "MainStageLimit1", 1, 480).IsOk());
    // The starter set gives one of each item. The hammer in the next loop is a second one, paid by
    // the stage clear, and the one after that finds nothing left.
    for (const std::string& item : items) EXPECT_TRUE(Granted(user, Rate(item))) << item;
    for (const char* row : {"Reward_coin50", "Reward_coin30", "Reward_hammer1"}) EXPECT_TRUE(Granted(user, row)) << row;
    EXPECT_FALSE(Granted(user, "Reward_hammer1"));
    EXPECT_EQ(Balance(user.session, "hammer"), 3 + 3 + 1 + 1);
    // Magatama of the two earlier sets were never asked for, so the wallet holds just the one
    // fetched in the loop.
    EXPECT_EQ(Balance(user.session, "magatama"), 1);
}

TEST_F(Backend_SetGrant, APurchaseCounterMovesOnlyWithAPurchase) {
    const User user = NewUser();
    // These counters record purchases and are raised by running a purchase sheet. If a player
    // could raise them directly, the grants tied to them would come without payment.
    for (const char* counter : {"item_set_3", "item_set_starter", "coin_pack_first"}) {
        auto counted = Wait<Counter>(
            [&](auto cb) { client->CountUp(user.session, "ShopLimit", "ShopLimit", counter, 1, 999, cb); });
        ASSERT_TRUE(counted.error) << counter;
        EXPECT_EQ(counted.error->kind, ErrorKind::Unauthorized) << counter;
    }
    // NotFound instead of a count of zero shows that the refused calls left no counter behind.
    auto read =
        Wait<Counter>([&](auto cb) { client->GetCounter(user.session, "ShopLimit", "ShopLimit", "item_set_3", cb); });
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->kind, ErrorKind::NotFound) << "never counted";
    // With the daily pick spent on a life, a hammer could be paid only by a purchase, and the
    // refused counting did not pass for one.
    ASSERT_TRUE(Granted(user, "Reward_life1"));
    EXPECT_FALSE(Granted(user, "Reward_hammer1"));
}

}  // namespace
}  // namespace backendtest
