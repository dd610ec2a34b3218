/*
 * Takes purchases through the simulated store and the backend, and checks that what was paid for
 * arrives once, even when the game stops in between. A store purchase is paid, its receipt goes
 * into a showcase purchase, the resulting stamp sheet gives the coins, a set's items follow as
 * single grants, and then the store purchase is confirmed. Until then it stays pending, and
 * CheckBuyState picks it up at a later screen change. Login comes before the store client is made,
 * and the store must be initialized before anything is paid. Restart tests keep both databases in
 * files.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "ShopSandbox.h"
#include "backend/GS2Data_Coin.h"
#include "backend/GS2Data_PuzzleItems.h"
#include "foundation/save/SaveData.h"
#include "gamebackend/MasterData.h"
#include "gamebackend/Operation.h"
#include "gamebackend/Receipts.h"

namespace {

using gamebackend::ErrorKind;
using gamebackend::Operation;

// The seven items a set contains, in the order they are granted. Tests rely on that order: jyuzu
// is third, so it belongs to the third exchange and to value[2] of the delivery record.
const std::vector<std::string> kItems{"hammer", "magatama", "jyuzu", "omamori", "kongousyo", "bomb", "magicStone"};

// On the master data as shipped: whatever a purchase gives must be earned by that purchase.
class Backend_Shop : public BackendFixture {
protected:
    void SetUp() override {
        // Chosen before the base SetUp runs. Start() without files opens no backend of its own and
        // relies on the one that is there after the base SetUp.
        grants = BackendSandbox::Grants::Earned;
        BackendFixture::SetUp();
        Start();
    }
    void TearDown() override {
        // The shop goes first, because its destructor still destroys an object in the fixture's
        // world.
        shop.reset();
        BackendFixture::TearDown();
    }
    // A start of the game on the databases kept in files: backend, login, store.
    void Start(bool files = false) {
        // The old store client ends before the new login, as it would when the game stops.
        shop.reset();
        // With files, the backend is opened again on the same database, so accounts, balances and
        // counters outlast the restart. Without them the current backend stays, and the store
        // begins empty in memory.
        if (files) Open(0, (save.folder() / "backend.sqlite").string());
        ASSERT_NE(Backend().Login(), LoginState::Failed);
        shop.emplace(world, files ? (save.folder() / "store.sqlite").string() : ":memory:");
    }
    // A new player on new database files.
    void FreshFiles() {
        // Both users of the databases are released before the files are deleted. A file that isn't
        // there yet is no error for remove, so this also works on a first pass.
        shop.reset();
        backend.reset();
        for (const char* name : {"store.sqlite", "backend.sqlite"}) std::filesystem::remove(save.folder() / name);
        // The stored account belonged to the deleted database. With its id gone, the login in
        // Start makes a new account.
        UserData::DataBank->gs2UserID.clear();
        UserData::DataBank->gs2Passward.clear();
        Start(true);
    }
    // A failed request is reported as a test failure with the service's text, and the list comes
    // back empty.
    std::vector<ProductGS2> Products() {
        std::vector<ProductGS2> list;
        Backend().Run(GS2Client::GetProductList([&](const GS2Client::ProductListRecord& r) {
            EXPECT_TRUE(r.result) << (r.error ? r.error->FullText() : "");
            if (r.result) list = *r.result;
        }));
        return list;
    }
    // Reads the whole catalogue anew for each call, so a bought count in the result is current. An
    // unknown name fails the test and gives an empty product.
    ProductGS2 Product(const std::string& name) {
        for (const ProductGS2& p : Products())
            if (p.name == name) return p;
        ADD_FAILURE() << "no product " << name;
        return {};
    }
    void SetUpStore() {
        Backend().Run(Purchaser::InitializePurchasing(Products()));
        // The store may answer only after the routine has ended, so it gets up to ten more steps.
        // If it is ready already, the loop does nothing.
        for (int i = 0; i < 10 && !Purchaser::IsInitialized(); ++i) Backend().Step();
        ASSERT_TRUE(Purchaser::IsInitialized());
    }
    GS2Client::EmptyRecord BuyStore(const std::string& name) {
        SetUpStore();
        std::optional<GS2Client::EmptyRecord> out;
        Backend().Run(GS2Client::BuyStoreProduct([&](const GS2Client::EmptyRecord& r) { out = r; }, Product(name)));
        EXPECT_TRUE(out) << "called back";
        // If the callback never came, the test has already failed above, and an Internal error
        // stands in so that the caller still has a record to look at.
        return out.value_or(GS2Client::EmptyRecord::Fail(gamebackend::MakeError(ErrorKind::Internal, "none")));
    }
    // Only the store's part of a purchase: paid, and its receipt in hand.
    std::string PayOnly(const std::string& name) {
        SetUpStore();
        std::optional<Purchaser::ReceiptRecord> paid;
        // Buy ends with the receipt and confirms nothing, so the purchase stays pending in the
        // store, just as if the game had stopped right after the payment.
        Backend().Run(Purchaser::Buy([&](const Purchaser::ReceiptRecord& r) { paid = r; }, name));
        EXPECT_TRUE(paid && paid->result);
        return paid && paid->result ? *paid->result : "";
    }
    // The backend's part of a delivery only: the showcase purchase and its sheet, no item grants.
    void RunShowcaseSheet(const std::string& item, const std::string& receipt) {
        GS2Client* c = Backend().client();
        std::optional<gamebackend::Result<gamebackend::StampSheetIssue>> issued;
        // Calls the service directly instead of the client's purchase routine. So neither the item
        // grants nor the store's confirmation follow, which is the half-done state the restart
        // tests need.
        Backend().service().BuyShowcase(*c->gs2GameSession, "coin-showcase", "coin-showcase", item,
                                        {{"slot", "2"}, {"receipt", receipt}}, [&](const auto& r) { issued = r; });
        Backend().Step(2);
        ASSERT_TRUE(issued && issued->result);
        bool ended = false;
        // The sheet is run with the client's own key id. Running it is what carries out the
        // purchase; the call before only issued it.
        Backend().service().RunStampSheet(*c->gs2GameSession, "coin-distributor", c->showcaseEncryptionKeyId,
                                          issued->result->stampSheet, {}, [&] { ended = true; });
        Backend().Step(2);
        ASSERT_TRUE(ended);
    }
    // Today's daily pick could pay for any one item: taken first, so only purchases pay for items.
    void TakeTodaysPick() { Backend().Grant("Reward_life1"); }
    void ExpectItems(int64_t each) {
        for (const std::string& item : kItems) EXPECT_EQ(Backend().Balance(item), each) << item;
    }
    // One entry for each purchase the store knows, so comparing with a list of one also shows that
    // no second purchase was made.
    std::vector<std::string> StoreStates() {
        std::vector<std::string> states;
        for (const store::PurchaseRecord& p : shop->store().Purchases()) states.push_back(p.state);
        return states;
    }
    // A screen change: the delivery check, stepped until nothing waits.
    void ScreenChange() {
        Backend().bank()->CheckBuyState();
        for (int i = 0; i < 2000; ++i) {
            Backend().Step();
            Purchaser* p = shop->purchaser();
            // Ends when the store is ready, no check is running and nothing is undelivered. This
            // could also hold before the check has got going, hence at least 32 steps. After 2000
            // steps it simply returns, and the caller's own expectations show what is missing.
            if (Purchaser::IsInitialized() && !Backend().bank()->checkProcessFrag && p && p->UndeliveredCount() == 0 &&
                i > 30)
                return;
        }
    }

    // Optional, so that a test can drop the store client and make a new one in the middle, as a
    // restart does.
    std::optional<ShopSandbox> shop;
};

TEST_F(Backend_Shop, TheCatalogueReadsEveryKindOfProductInShowcaseOrder) {
    const std::vector<ProductGS2> list = Products();
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list.front().name, "hammer_x3");
    const ProductGS2& hammer = list.front();
    // An empty ContentsId goes with a product paid in coins; a product bought through the store
    // carries its store id there.
    EXPECT_TRUE(hammer.ContentsId.empty());
    EXPECT_EQ(hammer.CoinPrice, 150);
    EXPECT_EQ(hammer.CurrencyCount, 3);
    EXPECT_FALSE(hammer.BoughtLimit);
    EXPECT_FALSE(hammer.BoughtCount) << "no cap, no counter read";
    const ProductGS2 first = Product("coin_pack_first");
    EXPECT_EQ(first.ContentsId, "com.kaopuzzle.coins.first");
    EXPECT_EQ(first.Price, 120.f);
    EXPECT_EQ(first.CurrencyCount, 300);
    EXPECT_EQ(first.BoughtLimit, 1);
    // A capped product that was never bought counts 0, whereas the hammer, which has no cap, has
    // no count at all.
    EXPECT_EQ(first.BoughtCount, 0) << "never bought: the counter is not found";
    const ProductGS2 set = Product("item_set_3");
    EXPECT_TRUE(set.IsSetProduct());
    // For a set, the metadata is the number of pieces of each item.
    EXPECT_EQ(set.Metadata, "3");
    EXPECT_EQ(set.BoughtCount, 0) << "its purchases are counted: they pay for its items";
    EXPECT_FALSE(Product("coin_pack_1200").IsSetProduct());
}

// Holds the shipped master data against the reward list in the code. If a set's purchase paid for
// fewer grants than its delivery asks for, the backend would refuse the rest to a player who has
// paid.
TEST_F(Backend_Shop, EverySetsPurchasePaysForExactlyTheGrantsItsDeliveryAsksFor) {
    std::string error;
    auto master = gamebackend::MasterData::Load(std::string(PUZZLE_ASSETS_DIR) + "/Backend/master.json", &error);
    ASSERT_TRUE(master) << error;
    const auto& items = master->showcases.at("coin-showcase").showcases.at("coin-showcase").displayItems;
    // Counts the sets found, so that the test can't pass with a loop that checked nothing.
    int sets = 0;
    for (const ProductGS2& product : Products()) {
        if (!product.IsSetProduct()) continue;
        ++sets;
        SCOPED_TRACE(product.name);
        std::optional<CountUpRequest> cap;
        for (const auto& item : items)
            if (item.displayItemId == product.Id) {
                // Rebuilds the entry in the form the service sends, with each request as JSON
                // text, because ReadCap works on that form. The consume actions are enough, as the
                // cap is one of them.
                gamebackend::DisplayItem shown{item.displayItemId, item.type, {}};
                for (const auto& a : item.salesItem.consumeActions)
                    shown.salesItem.consumeActions.push_back({a.action, a.request.dump()});
                cap = GS2Client::ReadCap(shown);
            }
        ASSERT_TRUE(cap) << "a set counts its purchases";
        std::vector<const gamebackend::GrantCondition*> paidBy;
        // Of the conditions on the cap's counter, exactly one may be a purchase; with two, a
        // single purchase could pay twice.
        for (const auto* c : master->ConditionsOn(*cap->namespaceName, *cap->limitName, *cap->counterName))
            if (c->IsPurchase()) paidBy.push_back(c);
        ASSERT_EQ(paidBy.size(), 1u);
        // The equal size together with the loop below means that the purchase pays for every
        // reward of the list and for nothing else. For item_set_3 each reward is paid three times.
        EXPECT_EQ(paidBy[0]->pays.size(), GS2DataBank::kSetRewards.size());
        for (const char* reward : GS2DataBank::kSetRewards)
            EXPECT_EQ(paidBy[0]->PaysOf(reward), std::stoi(product.Metadata)) << reward;
    }
    EXPECT_EQ(sets, 2);
}

TEST_F(Backend_Shop, ActionsAndEntriesThatDoNotReadAreSkipped) {
    using gamebackend::Action;
    gamebackend::SalesItem item{"x", "", {}, {}};
    // Two actions share a name, and the first one wins even though its contentsId holds only a
    // placeholder. The value "second" must not be taken in its place.
    item.consumeActions = {{"Gs2Money:RecordReceipt", R"({"contentsId":"#{id}","receipt":"#{receipt}"})"},
                           {"Gs2Money:RecordReceipt", R"({"contentsId":"second"})"},
                           {"gs2money:recordreceipt", R"({"contentsId":"case"})"}};
    bool broken = false;
    auto receipt = GS2Client::GetConsumeAction<RecordReceiptRequest>(item, "Gs2Money:RecordReceipt", &broken);
    ASSERT_TRUE(receipt) << "the first of its name";
    EXPECT_FALSE(receipt->contentsId) << "a placeholder reads as nothing";
    // Only a placeholder reads as nothing; a text that merely contains a # is kept as it is.
    for (const char* kept : {"", "a#b"}) {
        item.consumeActions[0].request = std::string(R"({"contentsId":")") + kept + "\"}";
        EXPECT_EQ(GS2Client::GetConsumeAction<RecordReceiptRequest>(item, "Gs2Money:RecordReceipt")->contentsId, kept);
    }
    EXPECT_FALSE(GS2Client::GetAcquireAction<DepositRequest>(item, "Gs2Money:DepositByUserId"));

    const std::string deposit = R"({"namespaceName":"coin","price":120,"count":100})";
    struct Case {
        const char* what;
        std::vector<Action> consume;
        std::vector<Action> acquire;
        std::string metadata;
    };
    // Each entry has one defect that makes it unreadable. In the set case it is the metadata:
    // "three" is no number, so the amount of each item is unknown.
    const std::vector<Case> cases{
        {"no deposit", {{"Gs2Money:RecordReceipt", R"({"contentsId":"p"})"}}, {}, ""},
        {"a request that is no JSON", {{"Gs2Money:RecordReceipt", "{"}}, {{"Gs2Money:DepositByUserId", deposit}}, ""},
        {"a count that is text",
         {{"Gs2Money:RecordReceipt", R"({"contentsId":"p"})"}},
         {{"Gs2Money:DepositByUserId", R"({"count":"many"})"}},
         ""},
        {"a set without its amount",
         {{"Gs2Money:RecordReceipt", R"({"contentsId":"itemset"})"}},
         {{"Gs2Money:DepositByUserId", deposit}},
         "three"},
        {"a cap without its counter",
         {{"Gs2Limit:CountUpByUserId", R"({"namespaceName":"ShopLimit"})"},
          {"Gs2Money:RecordReceipt", R"({"contentsId":"p"})"}},
         {{"Gs2Money:DepositByUserId", deposit}},
         ""},
        {"no price at all", {}, {{"Gs2Money:DepositByUserId", deposit}}, ""},
    };
    for (const Case& c : cases) {
        gamebackend::DisplayItem display{"id", "salesItem", {"name", c.metadata, c.consume, c.acquire}};
        // A product that is left out has to give its reason, so an empty text counts as a failure
        // too.
        std::string why;
        EXPECT_FALSE(GS2Client::ReadProduct(display, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The counterpart of the set case above, with the same contentsId and deposit but the readable
    // amount "2". It also shows that the reason may be left out by passing nullptr.
    gamebackend::DisplayItem good{"id",
                                  "salesItem",
                                  {"name",
                                   "2",
                                   {{"Gs2Money:RecordReceipt", R"({"contentsId":"itemset"})"}},
                                   {{"Gs2Money:DepositByUserId", deposit}}}};
    EXPECT_TRUE(GS2Client::ReadProduct(good, nullptr));
}

TEST_F(Backend_Shop, BuyingWithCoinsLowersTheCoinsAndRaisesTheItem) {
    // Brings the 300 coins that the next purchase draws on: 300 - 150 leaves 150 and gives three
    // hammers.
    ASSERT_TRUE(BuyStore("coin_pack_first").IsOk());
    std::optional<GS2Client::EmptyRecord> bought;
    Backend().Run(
        GS2Client::BuyItemWithCoin([&](const GS2Client::EmptyRecord& r) { bought = r; }, Product("hammer_x3")));
    ASSERT_TRUE(bought && bought->IsOk());
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 150);
    EXPECT_EQ(GS2Data_PuzzleItems::GetItemValue("hammer"), 3) << "the cache of the item the name carries";
    // Too few coins: refused, nothing moves.
    bought.reset();
    // The 150 coins left don't cover this price. The service refuses the exchange as a whole, so
    // both the coins and the bombs stay as they were.
    Backend().Run(GS2Client::BuyItemWithCoin([&](const GS2Client::EmptyRecord& r) { bought = r; }, Product("bomb_x3")));
    ASSERT_TRUE(bought && bought->error);
    EXPECT_EQ(bought->error->kind, ErrorKind::Insufficient);
    EXPECT_EQ(Backend().Balance("coin"), 150);
    EXPECT_EQ(Backend().Balance("bomb"), 0);
}

TEST_F(Backend_Shop, ACoinPackIsPaidDeliveredAndOnlyThenConfirmed) {
    const size_t from = Loggeer::logList.size();
    ASSERT_TRUE(BuyStore("coin_pack_550").IsOk());
    // The pair is free coins, then paid coins: a pack's 550 all count as paid.
    EXPECT_EQ(GS2Data_Coin::GetCoinValueFreePaid(), (std::pair<int, int>{0, 550})) << "paid coins";
    EXPECT_EQ(StoreStates(), std::vector<std::string>{"confirmed"});
    EXPECT_FALSE(SaveData::ContainsKey(GS2DataBank::BuyStateSaveKey)) << "a pack makes no delivery record";
    // The log names the sheet's transaction, never the receipt or the whole sheet.
    EXPECT_TRUE(LoggedContainingSince(from, "stampsheet : "));
    EXPECT_FALSE(LoggedContainingSince(from, "Signature"));
    EXPECT_FALSE(LoggedContainingSince(from, "purchaseToken"));

    // The store's refusals take nothing and reach no backend purchase.
    const uint64_t buys = Backend().service().CallCount(Operation::BuyShowcase);
    for (store::Answer answer : {store::Answer::Cancel, store::Answer::Decline}) {
        // The answer is set before the purchase starts, since the store gives it when asked to
        // pay. Cancel and Decline end in the same error for the player.
        shop->store().SetAnswer(answer);
        auto refused = BuyStore("coin_pack_100");
        ASSERT_TRUE(refused.error);
        ASSERT_FALSE(refused.error->details.empty());
        EXPECT_EQ(refused.error->details[0].component, "Error");
        EXPECT_EQ(refused.error->details[0].message, "購入に失敗");
    }
    EXPECT_EQ(Backend().service().CallCount(Operation::BuyShowcase), buys);
    EXPECT_EQ(Backend().Balance("coin"), 550);
}

TEST_F(Backend_Shop, AnItemSetGivesEachItemUnderARecordInTheFileAndAFailedGrantComesOnceAtTheNextChange) {
    // The set's grants are the next seven exchanges; the third (jyuzu) is refused.
    Backend().service().FailNthCall(Operation::Exchange, 3, ErrorKind::Unavailable);
    // The purchase reports success although one grant was refused. What is still owed stands in
    // the delivery record, and the remaining grants go on after the refusal.
    ASSERT_TRUE(BuyStore("item_set_3").IsOk());
    EXPECT_EQ(StoreStates(), std::vector<std::string>{"confirmed"}) << "its record is in the file: confirmed";
    for (const std::string& item : kItems) EXPECT_EQ(Backend().Balance(item), item == "jyuzu" ? 0 : 3) << item;
    EXPECT_EQ(Backend().Balance("coin"), 100);
    // The record as a restart would read it.
    SaveData::Reset();
    auto record = SaveData::GetClass<BuyStateData>(GS2DataBank::BuyStateSaveKey);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "com.kaopuzzle.itemset.3");
    EXPECT_EQ(record->itemValue, 3);
    // One flag for each item in grant order. Only the third, jyuzu, is still open, and its amount
    // of 3 is kept beside it for the later attempt.
    EXPECT_EQ(record->value, (std::vector<bool>{true, true, false, true, true, true, true}));
    EXPECT_EQ(record->AddItemValue, std::vector<int>(7, 3));

    // Starting point for both screen changes below: the first adds one exchange, the second finds
    // the record complete and adds none.
    const uint64_t exchanges = Backend().service().CallCount(Operation::Exchange);
    ScreenChange();
    EXPECT_EQ(Backend().Balance("jyuzu"), 3);
    EXPECT_EQ(Backend().service().CallCount(Operation::Exchange), exchanges + 1) << "one grant, the missing one";
    const size_t from = Loggeer::logList.size();
    ScreenChange();
    EXPECT_TRUE(LoggedSince(from, "処理残しは無い"));
    ExpectItems(3);
    EXPECT_EQ(Backend().service().CallCount(Operation::Exchange), exchanges + 1);
}

TEST_F(Backend_Shop, APurchaseStoppedAfterItsPaymentIsDeliveredOnceAtTheNextStart) {
    // How far the delivery got before the game stopped: nowhere, or the backend's part.
    for (bool backendDone : {false, true}) {
        SCOPED_TRACE(backendDone ? "the backend had delivered" : "nothing delivered");
        // Each pass starts from an empty account and store, otherwise the first pass's 100 coins
        // and its purchase would still be there.
        FreshFiles();
        const std::string receipt = PayOnly("coin_pack_100");
        ASSERT_FALSE(receipt.empty());
        if (backendDone) {
            ASSERT_NO_FATAL_FAILURE(RunShowcaseSheet("coin_pack_100", receipt));
        }
        // Pending in both passes: even where the backend has already given the coins, the store
        // has not been told.
        EXPECT_EQ(StoreStates(), std::vector<std::string>{"pending"});

        // Stopped here. The next start reports the purchase, and the first screen change delivers it.
        Start(true);
        ScreenChange();
        // In the second pass the coins were there before the restart, so delivering the same
        // receipt again must leave 100 and not make 200. The purchase is confirmed all the same,
        // or it would come back at each start.
        EXPECT_EQ(Backend().Balance("coin"), 100);
        EXPECT_EQ(StoreStates(), std::vector<std::string>{"confirmed"});
        // One more start, now with nothing pending, must not change the balance.
        Start(true);
        ScreenChange();
        EXPECT_EQ(Backend().Balance("coin"), 100) << "once";
    }
}

TEST_F(Backend_Shop, ASetPaidButNotDeliveredGetsItsItemsOnceAtTheNextStart) {
    for (bool backendDone : {false, true}) {
        SCOPED_TRACE(backendDone ? "the purchase was counted, no item granted" : "nothing delivered");
        FreshFiles();
        // Has to follow FreshFiles, because the pick belongs to the account that was just made.
        TakeTodaysPick();
        const std::string receipt = PayOnly("item_set_3");
        ASSERT_FALSE(receipt.empty());
        if (backendDone) {
            // Here the purchase is counted and the coins are given, but no delivery record was
            // written. The items can then only come from the pending purchase in the store.
            ASSERT_NO_FATAL_FAILURE(RunShowcaseSheet("item_set_3", receipt));
        }
        Start(true);
        ScreenChange();
        ExpectItems(3);
        EXPECT_EQ(Backend().Balance("coin"), 100);
        EXPECT_EQ(StoreStates(), std::vector<std::string>{"confirmed"});
        // After the confirmation a further start finds nothing to deliver, so each item stays at 3
        // and doesn't become 6.
        Start(true);
        ScreenChange();
        ExpectItems(3);
    }
}

TEST_F(Backend_Shop, TheBackendRefusesASecondDeliveryOfASetAndAnyGrantItDidNotPayFor) {
    TakeTodaysPick();
    ASSERT_TRUE(BuyStore("item_set_3").IsOk());
    ExpectItems(3);
    // A record that lost its progress: the re-check asks for the whole set again, and gets nothing.
    auto record = SaveData::GetClass<BuyStateData>(GS2DataBank::BuyStateSaveKey);
    ASSERT_TRUE(record && record->Complete());
    // Marks every item as not yet given and raises the amounts to 99. If the backend went by the
    // record, the balances would show it.
    record->value.assign(record->key.size(), false);
    record->AddItemValue.assign(record->key.size(), 99);
    SaveData::SetClass(GS2DataBank::BuyStateSaveKey, *record);
    // The bank's copy is replaced along with the saved one, so that the check meets the altered
    // record in both places.
    Backend().bank()->buyStateData = record;
    const uint64_t exchanges = Backend().service().CallCount(Operation::Exchange);
    ScreenChange();
    // The client does ask for all seven again; it is the backend that refuses them, as the
    // purchase has already paid out.
    EXPECT_EQ(Backend().service().CallCount(Operation::Exchange), exchanges + 7) << "each item asked for";
    ExpectItems(3);
    // Nor anything else on the purchase's account.
    for (const char* rate : {"Reward_hammer1", "Reward_coin50", "Reward_life1"}) {
        // Starts as true, so a callback that never comes fails the check just as a granted reward
        // would.
        bool granted = true;
        Backend().Run(GS2Client::AddReward([&](bool ok) { granted = ok; }, rate, 1));
        EXPECT_FALSE(granted) << rate;
    }
    ExpectItems(3);
    EXPECT_EQ(Backend().Balance("coin"), 100);
}

TEST_F(Backend_Shop, ASetStoppedMidwayGetsOnlyWhatItLacksAtTheNextStart) {
    FreshFiles();
    SetUpStore();
    std::optional<GS2Client::EmptyRecord> out;
    // Started without waiting for its end, unlike Run, so that the loop below can stop it between
    // two grants.
    Backend().client()->StartRoutine(
        GS2Client::BuyStoreProduct([&](const GS2Client::EmptyRecord& r) { out = r; }, Product("item_set_starter")));
    // Stopped once three of the seven grants went through.
    for (int i = 0; i < 2000; ++i) {
        Backend().Step();
        GS2DataBank* bank = Backend().bank();
        // value[2] is the third grant. Once it is marked, hammer, magatama and jyuzu are given and
        // four items are still missing.
        if (bank->buyStateData && bank->buyStateData->value[2]) break;
    }
    // No result yet: the purchase was really cut off on its way and had not just finished.
    ASSERT_FALSE(out);
    Start(true);
    // Confirmation comes only after the grants, so the store still holds the purchase as open and
    // reports it again.
    EXPECT_EQ(StoreStates(), std::vector<std::string>{"pending"});
    const uint64_t exchanges = Backend().service().CallCount(Operation::Exchange);
    ScreenChange();
    ExpectItems(1);
    EXPECT_EQ(Backend().Balance("coin"), 50) << "the coins once";
    // 7 - 3 = 4: the saved record tells which items were given, and only the others are asked for.
    EXPECT_EQ(Backend().service().CallCount(Operation::Exchange), exchanges + 4) << "the four it lacked";
    EXPECT_EQ(StoreStates(), std::vector<std::string>{"confirmed"});
}

}  // namespace
