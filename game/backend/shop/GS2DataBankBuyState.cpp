// Item-set delivery: the delivery record and its re-check at screen changes.
#include <algorithm>
#include <memory>

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "backend/GS2Data_PuzzleItems.h"
#include "backend/shop/Purchaser.h"
#include "foundation/save/RecordJson.h"
#include "foundation/save/SaveData.h"
#include "foundation/support/Loggeer.h"

// Keeps a saved record of an item-set delivery, so that items which did not arrive can be granted
// at a later check. InitBuyState writes a false flag and an expected balance for each item key,
// and SetBuyComplete turns flags on as items are delivered. CheckBuyState loads the record back
// and starts CheckProcess, which compares the wallet of each unflagged item with its expected
// balance and grants again where they differ. The record's lists run in parallel, one index per
// item, and each step that changes a flag saves the whole record.
bool BuyStateData::Complete() const {
    return std::all_of(value.begin(), value.end(), [](bool v) { return v; });
}

// CheckProcess reads all three lists with one index, so a loaded record has to pass this test
// before its entries are touched.
bool BuyStateData::Consistent() const { return key.size() == value.size() && key.size() == AddItemValue.size(); }

void to_json(eng::OrderedJson& j, const BuyStateData& d) {
    j = eng::OrderedJson::object();
    j["name"] = d.name;
    j["itemValue"] = d.itemValue;
    j["key"] = d.key;
    j["value"] = d.value;
    j["AddItemValue"] = d.AddItemValue;
    j["transactionId"] = d.transactionId;
}

// The field names are the save format and have to match those in to_json, or a saved field is not
// found again.
void from_json(const eng::OrderedJson& j, BuyStateData& d) {
    RecordJson::Read(j, "name", d.name);
    RecordJson::Read(j, "itemValue", d.itemValue);
    RecordJson::Read(j, "key", d.key);
    RecordJson::Read(j, "value", d.value);
    RecordJson::Read(j, "AddItemValue", d.AddItemValue);
    RecordJson::Read(j, "transactionId", d.transactionId);
}

namespace {

// Into the store and at once into the file: a record only in memory dies with the game.
void Store(const BuyStateData& record) {
    SaveData::SetClass(GS2DataBank::BuyStateSaveKey, record);
    SaveData::Save();
}

}  // namespace

// Finds a namespace word anywhere inside the text. When several would match, the first one in
// kNamespaces wins, so the order of that table matters.
std::optional<std::string> GS2DataBank::GetItemNapespaceString(const std::optional<std::string>& _str) {
    if (!_str) return std::nullopt;
    for (const char* word : GS2Data_PuzzleItems::kNamespaces)
        if (_str->find(word) != std::string::npos) return std::string(word);
    return std::nullopt;
}

void GS2DataBank::InitBuyState(std::string _name, int _itemValue, std::vector<std::string> key,
                               std::string transactionId) {
    BuyStateData record;
    record.name = std::move(_name);
    record.itemValue = _itemValue;
    record.key = std::move(key);
    record.transactionId = std::move(transactionId);
    for (const std::string& entry : record.key) {
        record.value.push_back(false);
        std::optional<std::string> word = GetItemNapespaceString(entry);
        // The balance the wallet should show after this grant: with 5 held and an _itemValue of 3,
        // the entry expects 8. The record therefore has to be made before the items are granted.
        record.AddItemValue.push_back(_itemValue + (word ? GS2Data_PuzzleItems::GetItemValue(*word) : 0));
    }
    buyStateData = record;
    Store(record);
}

void GS2DataBank::SetBuyComplete(const std::string& key) {
    if (!buyStateData) return;
    auto it = std::find(buyStateData->key.begin(), buyStateData->key.end(), key);
    if (it != buyStateData->key.end()) {
        const size_t i = static_cast<size_t>(it - buyStateData->key.begin());
        // A record loaded from the save can have fewer flags than keys, hence the bound.
        if (i < buyStateData->value.size()) buyStateData->value[i] = true;
    }
    Store(*buyStateData);
}

void GS2DataBank::CheckBuyState() {
    // The store's paid purchases come first: they may make or finish a record.
    Purchaser::CheckUndelivered();
    // A running check works on buyStateData across its waits, so the record must not be reloaded
    // under it.
    if (checkProcessFrag) return;
    buyStateData = SaveData::GetClass<BuyStateData>(BuyStateSaveKey);
    if (!buyStateData) {
        Loggeer::DebugLog("前回の購入情報は無い");
        return;
    }
    StartRoutine(CheckProcess());
}

eng::Routine GS2DataBank::CheckProcess() {
    if (checkProcessFrag) co_return;
    checkProcessFrag = true;
    // The bank can be gone after a wait; the handle then gives null, and the routine ends without
    // touching members.
    eng::Handle<GS2DataBank> self = HandleAs<GS2DataBank>();
    // Cleared however the check ends, also when its routine is stopped.
    struct Running {
        eng::Handle<GS2DataBank> bank;
        ~Running() {
            if (GS2DataBank* b = bank.Get()) b->checkProcessFrag = false;
        }
    } running{self};
    // A record without keys counts as complete too, since all_of holds for an empty list.
    if (!buyStateData || buyStateData->Complete()) {
        Loggeer::DebugLog("処理残しは無い");
        co_return;
    }
    if (!buyStateData->Consistent()) {
        // Kept as it is: nothing saved is thrown away, and nothing is granted from a guess.
        Loggeer::ErrorLog("CheckProcess: the delivery record of " + buyStateData->name +
                          " is damaged (its lists differ in length); nothing granted");
        co_return;
    }
    const size_t count = buyStateData->key.size();
    for (size_t i = 0; i < count; ++i) {
        GS2DataBank* bank = self.Get();
        // The record may have been replaced during a wait; with another length, the index no
        // longer fits it.
        if (!bank || !bank->buyStateData || bank->buyStateData->key.size() != count) co_return;
        if (bank->buyStateData->value[i]) continue;
        // Copied, because a reference into the record would dangle if the record were replaced
        // during the waits below.
        const std::string name = bank->buyStateData->key[i];
        const int expected = bank->buyStateData->AddItemValue[i];
        const int amount = bank->buyStateData->itemValue;
        std::optional<std::string> word = GetItemNapespaceString(name);
        if (!word) {
            Loggeer::ErrorLog("CheckProcess: " + name + " names no item; left undelivered");
            continue;
        }
        // What the backend holds now, not what the cache last saw.
        std::optional<int> current;
        eng::Routine read = GS2Client::GetWallet(
            [&current](const GS2Client::WalletRecord& r) {
                if (r.result) current = static_cast<int>(r.result->paid + r.result->free);
            },
            *word);
        co_await read;
        bank = self.Get();
        if (!bank || !bank->buyStateData) co_return;
        if (!current) {
            Loggeer::ErrorLog("CheckProcess: " + *word + " could not be read; " + name + " waits for the next check");
            continue;
        }
        // With 8 expected and an amount of 3, a wallet of 5 leads to another grant, and a wallet
        // of 8 only sets the flag.
        if (*current != expected) {
            Loggeer::DebugLog("再度付与 : " + name);
            bool granted = false;
            eng::Routine grant = GS2Client::AddReward([&granted](bool ok) { granted = ok; }, name, amount);
            co_await grant;
            bank = self.Get();
            if (!bank || !bank->buyStateData) co_return;
            // A failed grant keeps its flag false, so the next check tries it again. Saving after
            // each item keeps the finished ones if the game stops midway.
            if (granted) bank->buyStateData->value[i] = true;
            Store(*bank->buyStateData);
            co_await eng::WaitSeconds(GS2Client::kSetGrantInterval);
        } else {
            Loggeer::DebugLog("既に付与されています。 : " + name);
            bank->buyStateData->value[i] = true;
            Store(*bank->buyStateData);
        }
    }
    Loggeer::DebugLog("再度付与完了");
}
