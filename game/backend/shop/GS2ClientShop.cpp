// The shop on the backend: the catalogue from the showcase, and buying with coins or with money.
#include <charconv>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/BackendRequest.h"
#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "backend/GS2Data_Coin.h"
#include "backend/GS2Data_PuzzleItems.h"
#include "backend/shop/Purchaser.h"
#include "foundation/save/SaveData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "gamebackend/Receipts.h"

namespace {

using nlohmann::json;

// ReadAction compares these with an action's name as whole strings, so a name that differs in one
// letter counts as an absent action.
constexpr const char* kDeposit = "Gs2Money:DepositByUserId";
constexpr const char* kWithdraw = "Gs2Money:WithdrawByUserId";
constexpr const char* kCountUp = "Gs2Limit:CountUpByUserId";

// Called here only with false, and before the callback, so whoever gets the result finds the
// standby screen already lifted.
void Standby(bool on) {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetstandbyScreen(on);
}

// The hook is optional: with none set the balances are still refreshed, just not redrawn.
void ShowWallet() {
    if (GS2Client::walletDisplay) GS2Client::walletDisplay();
}

// Both ways of buying send the slot, as text; a store purchase appends its receipt to this list.
std::vector<gamebackend::ConfigEntry> SlotConfig() { return {{"slot", std::to_string(GS2Client::Slot)}}; }

// Members of the wrong type make the request unreadable; null or missing ones stay empty.
template <class V>
bool Member(const json& j, const char* name, std::optional<V>& out) {
    // False means only "present with the wrong type". True does not promise a value, so callers
    // still test the optional: for an int, {"count": "5"} fails, while {"count": null} succeeds
    // and leaves it empty.
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if constexpr (std::is_same_v<V, std::string>) {
        if (!it->is_string()) return false;
        out = it->get<std::string>();
    } else if constexpr (std::is_same_v<V, int>) {
        // A number written as 3.0 is a float to the parser and is refused here instead of being
        // cut to 3.
        if (!it->is_number_integer()) return false;
        out = it->get<int>();
    } else {
        if (!it->is_number()) return false;
        out = it->get<V>();
    }
    return true;
}

// One overload per request type, picked by ReadAction through its type argument; a new request
// type needs its own. The chain stops at the first unreadable member and may leave the record half
// filled, which ReadAction then discards.
bool Read(const json& j, DepositRequest& r) {
    return Member(j, "price", r.price) && Member(j, "count", r.count) && Member(j, "namespaceName", r.namespaceName);
}
bool Read(const json& j, RecordReceiptRequest& r) { return Member(j, "contentsId", r.contentsId); }
bool Read(const json& j, CountUpRequest& r) {
    return Member(j, "namespaceName", r.namespaceName) && Member(j, "limitName", r.limitName) &&
           Member(j, "counterName", r.counterName) && Member(j, "maxValue", r.maxValue);
}
bool Read(const json& j, WithdrawRequest& r) { return Member(j, "count", r.count); }

// Only the first action with the name is read. An empty result means either "no such action" or
// "unreadable", and `broken` alone tells them apart. It is set but never cleared, so one flag can
// collect the outcome of several reads.
template <class T>
std::optional<T> ReadAction(const std::vector<gamebackend::Action>& actions, const std::string& id, bool* broken) {
    for (const gamebackend::Action& a : actions) {
        if (a.action != id) continue;
        // With exceptions off, bad text gives a discarded value. That is no object either, so the
        // test below catches both cases.
        json request = json::parse(a.request, nullptr, false);
        T record{};
        if (!request.is_object()) {
            if (broken) *broken = true;
            return std::nullopt;
        }
        // A text that starts with "#" is a placeholder the service fills: nothing to read.
        for (auto& member : request.items()) {
            // Null makes Member treat it as missing: a count of "#{n}" ends up empty instead of
            // failing the integer test and making the whole action unreadable.
            json& value = member.value();
            if (value.is_string() && !value.template get<std::string>().empty() &&
                value.template get<std::string>()[0] == '#')
                value = nullptr;
        }
        if (!Read(request, record)) {
            if (broken) *broken = true;
            return std::nullopt;
        }
        return record;
    }
    return std::nullopt;
}

// The whole text must be one positive int: "10" gives 10, while "", "0", "-3", "+5", " 10", "10a"
// and a number too large for int give nothing.
std::optional<int> Amount(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v <= 0) return std::nullopt;
    return v;
}

// The sheet's transaction id, for the log: the sheet itself carries the user and the receipt.
std::string SheetTransactionId(const std::string& sheet) {
    // The sheet is JSON inside JSON: its "body" member is a string that has to be parsed a second
    // time. What cannot be read becomes a fixed word, so the log line still appears.
    json outer = json::parse(sheet, nullptr, false);
    if (!outer.is_object() || !outer.contains("body") || !outer["body"].is_string()) return "(unreadable)";
    json body = json::parse(outer["body"].get<std::string>(), nullptr, false);
    return body.is_object() ? body.value("transactionId", "(none)") : "(unreadable)";
}

// The backend already recorded this receipt: the purchase was delivered before.
bool AlreadyRecorded(const gamebackend::Error& e) {
    // A conflict alone is not enough: one of its details must name the receipt component.
    // Otherwise DeliverStorePurchase treats the error as a failed delivery.
    if (e.kind != gamebackend::ErrorKind::Conflict) return false;
    for (const gamebackend::ErrorDetail& d : e.details)
        if (d.component == gamebackend::kReceiptComponent) return true;
    return false;
}

eng::WaitUntil UntilCheckEnds() {
    // The bank is looked up anew at each test, and a missing bank also ends the wait. Callers
    // therefore have to fetch it again afterwards and check for null.
    return eng::WaitUntil([] {
        GS2DataBank* bank = GS2DataBank::Instance();
        return !bank || !bank->checkProcessFrag;
    });
}

}  // namespace

// Acquire actions are what a sale gives, here the deposit; consume actions are what it takes or
// checks: receipt, count and coins.
template <class T>
std::optional<T> GS2Client::GetAcquireAction(const gamebackend::SalesItem& salesItem, const std::string& action,
                                             bool* broken) {
    return ReadAction<T>(salesItem.acquireActions, action, broken);
}

template <class T>
std::optional<T> GS2Client::GetConsumeAction(const gamebackend::SalesItem& salesItem, const std::string& action,
                                             bool* broken) {
    return ReadAction<T>(salesItem.consumeActions, action, broken);
}

// The template bodies are in this source file, so other files can link only against the
// combinations listed here. A new request type needs its own line.
template std::optional<DepositRequest> GS2Client::GetAcquireAction<DepositRequest>(const gamebackend::SalesItem&,
                                                                                   const std::string&, bool*);
template std::optional<RecordReceiptRequest> GS2Client::GetConsumeAction<RecordReceiptRequest>(
    const gamebackend::SalesItem&, const std::string&, bool*);
template std::optional<CountUpRequest> GS2Client::GetConsumeAction<CountUpRequest>(const gamebackend::SalesItem&,
                                                                                   const std::string&, bool*);
template std::optional<WithdrawRequest> GS2Client::GetConsumeAction<WithdrawRequest>(const gamebackend::SalesItem&,
                                                                                     const std::string&, bool*);

// Fetches the showcase once, then one counter for each capped product, each awaited before the
// next, so the time grows with the number of caps. An unreadable entry is logged and left out;
// only a missing client at the start or a failed showcase request fails the whole list.
eng::Routine GS2Client::GetProductList(std::function<void(const ProductListRecord&)> callback) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        const ProductListRecord record = ProductListRecord::Fail(NoClient("GetProductList"));
        OnError(*record.error);
        if (callback) callback(record);
        co_return;
    }
    // The waits below may outlast the client, so the loop gets it back through this handle instead
    // of trusting the old pointer.
    eng::Handle<GS2Client> handle = eng::HandleOf(self);
    IncrementRequestCount("", "GetProductList");
    auto showcase = NewPendingRecord<gamebackend::Showcase>();
    self->gs2Client->GetShowcase(self->Session(), kShowcaseNamespace, kShowcaseName, FillOnArrival(showcase));
    co_await Arrival(showcase);
    if ((*showcase)->error) {
        OnError(*(*showcase)->error);
        if (callback) callback(ProductListRecord::Fail(*(*showcase)->error));
        co_return;
    }
    std::vector<ProductGS2> list;
    for (const gamebackend::DisplayItem& item : (*showcase)->result->displayItems) {
        std::string why;
        std::optional<ProductGS2> product = ReadProduct(item, &why);
        const std::string skip = "GetProductList: showcase entry \"" + item.displayItemId + "\" skipped: ";
        if (!product) {
            Loggeer::ErrorLog(skip + why);
            continue;
        }
        if (std::optional<CountUpRequest> cap = ReadCap(item)) {
            self = handle.Get();
            // Earlier rounds may have waited, so the client is checked again before its next use.
            // Leaving the loop keeps the products read so far.
            if (!Connected(self)) break;
            IncrementRequestCount(*cap->limitName, "GetProductList");
            auto counter = NewPendingRecord<gamebackend::Counter>();
            self->gs2Client->GetCounter(self->Session(), *cap->namespaceName, *cap->limitName, *cap->counterName,
                                        FillOnArrival(counter));
            co_await Arrival(counter);
            // A counter that is not found means nothing was counted yet, hence 0, which is a known
            // count. Any other error leaves BoughtCount empty: a product sold only for coins is
            // listed all the same, one with a store product is dropped below.
            if ((*counter)->IsOk())
                product->BoughtCount = static_cast<int>((*counter)->result->count);
            else if ((*counter)->IsNotFound())
                product->BoughtCount = 0;
            // A money product whose count is unknown could be paid for and then refused.
            if (!product->BoughtCount && !product->ContentsId.empty()) {
                Loggeer::ErrorLog(skip + "its purchase count could not be read");
                continue;
            }
        }
        list.push_back(std::move(*product));
    }
    if (callback) callback(ProductListRecord::Ok(std::move(list)));
}

std::optional<ProductGS2> GS2Client::ReadProduct(const gamebackend::DisplayItem& item, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return std::optional<ProductGS2>();
    };
    const gamebackend::SalesItem& sales = item.salesItem;
    // Shared by all four reads and tested once after them. A request that cannot be read refuses
    // the product even if that action is optional, for a lost cap or price would otherwise pass as
    // "none".
    bool broken = false;
    auto deposit = GetAcquireAction<DepositRequest>(sales, kDeposit, &broken);
    auto receipt = GetConsumeAction<RecordReceiptRequest>(sales, gamebackend::kRecordReceiptAction, &broken);
    auto countUp = GetConsumeAction<CountUpRequest>(sales, kCountUp, &broken);
    auto withdraw = GetConsumeAction<WithdrawRequest>(sales, kWithdraw, &broken);
    if (broken) return fail("an action's request does not read");
    // Every product gives through its deposit: without one there is nothing to show or buy.
    if (!deposit) return fail("it has no deposit");
    // A cap is optional, but one that is present must name its counter in full; otherwise ReadCap
    // would return nothing and the product would be listed as if it had no limit.
    if (countUp && (!countUp->namespaceName || !countUp->limitName || !countUp->counterName))
        return fail("its purchase cap names no counter");
    ProductGS2 product;
    product.Id = item.displayItemId;
    // Empty means the product is not sold through the store, just as an empty CoinPrice means it
    // is not sold for coins. At least one of the two must be there.
    product.ContentsId = receipt && receipt->contentsId ? *receipt->contentsId : "";
    product.name = sales.name;
    product.Price = deposit->price;
    product.CurrencyCount = deposit->count;
    product.BoughtLimit = countUp ? countUp->maxValue : std::nullopt;
    product.Metadata = sales.metadata;
    if (withdraw) product.CoinPrice = withdraw->count;
    // Checked here, before anyone pays: a set must say how many of each item it gives.
    if (product.IsSetProduct() && !Amount(product.Metadata)) return fail("its amount is not a whole number");
    if (product.ContentsId.empty() && !product.CoinPrice) return fail("it has neither a store product nor a price");
    if (product.Id.empty() || product.name.empty()) return fail("it has no id or name");
    return product;
}

// A returned cap has all three names set, so GetProductList may dereference them untested;
// maxValue can still be empty. No `broken` flag is passed, because ReadProduct has already refused
// unreadable entries.
std::optional<CountUpRequest> GS2Client::ReadCap(const gamebackend::DisplayItem& item) {
    auto cap = GetConsumeAction<CountUpRequest>(item.salesItem, kCountUp);
    if (!cap || !cap->namespaceName || !cap->limitName || !cap->counterName) return std::nullopt;
    return cap;
}

// Reports through `run` instead of a callback: `error` is set on failure and `ended` on each way
// out, and the caller reads them after its co_await. The arguments are taken by value so that they
// live in the coroutine's frame through the waits.
eng::Routine GS2Client::BuyFromShowcase(std::string displayItemId, std::vector<gamebackend::ConfigEntry> config,
                                        std::string caller, std::shared_ptr<SheetRun> run) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        run->error = NoClient(caller);
        OnError(*run->error);
        run->ended = true;
        co_return;
    }
    IncrementRequestCount("", caller);
    auto issued = NewPendingRecord<gamebackend::StampSheetIssue>();
    self->gs2Client->BuyShowcase(self->Session(), kShowcaseNamespace, kShowcaseName, displayItemId, std::move(config),
                                 FillOnArrival(issued));
    // Copied before the wait, after which `self` is not used again: the client may be gone by
    // then.
    const std::string keyId = self->showcaseEncryptionKeyId;
    co_await Arrival(issued);
    if ((*issued)->error) {
        OnError(*(*issued)->error);
        run->error = (*issued)->error;
        run->ended = true;
        co_return;
    }
    // The transaction id only: the sheet carries the user and, for money, the receipt.
    const std::string& sheet = (*issued)->result->stampSheet;
    Loggeer::DebugLog("stampsheet : " + SheetTransactionId(sheet));
    Loggeer::DebugLog("stampsheetKey : " + (*issued)->result->stampSheetEncryptionKeyId);
    // `sheet` refers into the record that `issued` keeps alive in this coroutine, so it stays
    // valid throughout. An error raised while the sheet runs comes back in the same `run`.
    co_await RunStampSheet(sheet, keyId, caller, "Stampsheet", run);
    if (run->error) Loggeer::DebugLog("a");
    run->ended = true;
}

eng::Routine GS2Client::BuyItemWithCoin(BuyCallback callback, ProductGS2 product) {
    auto run = std::make_shared<SheetRun>();
    co_await BuyFromShowcase(product.Id, SlotConfig(), "BuyItemWithCoin", run);
    // A failed purchase skips the refresh below and goes straight to the callback with the error.
    if (run->error) {
        Standby(false);
        if (callback) callback(EmptyRecord::Fail(*run->error));
        co_return;
    }
    // The caches come first, coins and then the product's own data, so that the wallet and the
    // callback work with the balances after the purchase.
    co_await GS2Data_Coin::UpdateData();
    co_await GS2DataBank::UpdateData(product.name);
    ShowWallet();
    Standby(false);
    if (callback) callback(EmptyRecord::Ok({}));
}

// The order matters: everything that can refuse the sale comes before Purchaser::Buy, so a refusal
// costs the player nothing. After payment the only way on is through DeliverStorePurchase.
eng::Routine GS2Client::BuyStoreProduct(BuyCallback callback, ProductGS2 product) {
    // Holding `callback` by reference works because it is a parameter in this coroutine's frame
    // and the lambda is used only inside it.
    auto refuse = [&callback](const std::string& why) {
        Loggeer::ErrorLog("BuyStoreProduct: " + why);
        Standby(false);
        if (callback)
            callback(EmptyRecord::Fail(gamebackend::MakeError(gamebackend::ErrorKind::BadRequest, why, "Shop", "")));
    };
    // Only sets need a delivery record, so other products go straight to the payment.
    if (product.IsSetProduct()) {
        if (!Amount(product.Metadata)) {
            refuse("the set " + product.name + " has no whole amount; nothing bought");
            co_return;
        }
        // One delivery record at a time: the last set's items come first.
        co_await UntilCheckEnds();
        // Fetched again after each wait, since the bank seen before it may no longer exist.
        GS2DataBank* bank = GS2DataBank::Instance();
        if (bank && bank->HasUndeliveredSet()) {
            eng::Routine check = bank->CheckProcess();
            co_await check;
        }
        bank = GS2DataBank::Instance();
        // CheckProcess may end with items still missing. The record then has to stay as it is, and
        // a new payment would have none of its own.
        if (bank && bank->HasUndeliveredSet()) {
            refuse("the items of the last set are not all delivered yet; nothing bought");
            co_return;
        }
    }
    auto bought = std::make_shared<std::optional<gamebackend::Result<std::string>>>();
    eng::Routine buy =
        Purchaser::Buy([bought](const gamebackend::Result<std::string>& record) { *bought = record; }, product.name);
    co_await buy;
    // Two failures meet here: the callback never ran, or it brought an error. The first has no
    // error of its own, so a general one is made for it.
    if (!*bought || (*bought)->error) {
        const gamebackend::Error e =
            *bought ? *(*bought)->error
                    : gamebackend::MakeError(gamebackend::ErrorKind::Internal, "購入に失敗", "Error", "購入に失敗");
        OnError(e);
        Standby(false);
        if (callback) callback(EmptyRecord::Fail(e));
        co_return;
    }
    // The id is copied before the delivery starts to wait, so this payment keeps its own id even
    // if the purchaser's member changes meanwhile.
    Purchaser* purchaser = Purchaser::Instance();
    const std::string transactionId = purchaser ? purchaser->transactionId : "";
    // The delivery's result is parked here instead of going straight to the caller, so that the
    // standby screen is lifted first.
    auto delivered = std::make_shared<std::optional<EmptyRecord>>();
    eng::Routine deliver =
        DeliverStorePurchase([delivered](const EmptyRecord& r) { *delivered = r; }, std::move(product),
                             *(*bought)->result, transactionId, "BuyStoreProduct");
    co_await deliver;
    Standby(false);
    if (callback) callback(delivered->value_or(EmptyRecord::Fail(NoClient("BuyStoreProduct"))));
}

// Turns a paid receipt into goods and may run again for the same transaction. A receipt the
// backend already knows counts as success, a set whose record matches is resumed instead of
// granted anew, and the store is told last, so a stop at an earlier point leaves the purchase
// pending.
eng::Routine GS2Client::DeliverStorePurchase(BuyCallback callback, ProductGS2 product, std::string receipt,
                                             std::string transactionId, std::string caller) {
    std::vector<gamebackend::ConfigEntry> config = SlotConfig();
    config.push_back({"receipt", std::move(receipt)});
    auto run = std::make_shared<SheetRun>();
    co_await BuyFromShowcase(product.Id, std::move(config), caller, run);
    // An already recorded receipt goes on below: the set's items may still be missing and the
    // store still waits for its confirmation.
    if (run->error && !AlreadyRecorded(*run->error)) {
        // Paid but not delivered: the store keeps it pending and it is delivered again later.
        Loggeer::ErrorLog(caller + ": the purchase " + transactionId + " of " + product.name +
                          " waits for its delivery: " + run->error->message);
        // This way out never confirms the transaction, which is what keeps it open at the store.
        Purchaser::KeepForDelivery(transactionId);
        if (callback) callback(EmptyRecord::Fail(*run->error));
        co_return;
    }
    if (run->error) Loggeer::DebugLog(caller + ": the backend had delivered " + transactionId + " already");

    if (product.IsSetProduct()) {
        Loggeer::DebugLog("");
        const int amount = Amount(product.Metadata).value_or(0);
        co_await UntilCheckEnds();
        GS2DataBank* bank = GS2DataBank::Instance();
        // The transaction id decides: the same id means these grants had begun before, any other
        // id or no record at all means a new set.
        if (bank && bank->buyStateData && bank->buyStateData->transactionId == transactionId) {
            // Reported again after a stop: only what is left of its record.
            eng::Routine rest = bank->CheckProcess();
            co_await rest;
        } else if (bank) {
            // Fresh balances, so the record expects what the backend will really hold.
            co_await GS2Data_PuzzleItems::UpdateAllData();
            bank = GS2DataBank::Instance();
            if (bank) {
                // The record is made before the first grant, so a stop halfway leaves a list of
                // what is still owed.
                std::vector<std::string> rewards(GS2DataBank::kSetRewards.begin(), GS2DataBank::kSetRewards.end());
                bank->InitBuyState(product.ContentsId, amount, rewards, transactionId);
            }
            for (const char* reward : GS2DataBank::kSetRewards) {
                bool granted = false;
                // The lambda may hold `granted` by reference because the grant is awaited within
                // the same round, while the variable still exists.
                eng::Routine grant = AddReward([&granted](bool ok) { granted = ok; }, reward, amount);
                co_await grant;
                // A failed grant stays unmarked and the loop moves on to the next reward; the open
                // entry is what a later CheckProcess works from.
                if (granted)
                    if (GS2DataBank* b = GS2DataBank::Instance()) b->SetBuyComplete(reward);
                // The pause follows every grant, the last one included, so a set takes at least
                // its number of rewards times this interval.
                co_await eng::WaitSeconds(kSetGrantInterval);
            }
        }
    }
    // Delivered, or its record is in the file: only now is the store told.
    Purchaser::ConfirmTransaction(transactionId);
    // Reached even if some grants of a set failed: the Ok below says that the backend took the
    // purchase, while the record still holds the open items.
    co_await GS2Data_Coin::UpdateData();
    ShowWallet();
    if (callback) callback(EmptyRecord::Ok({}));
}
