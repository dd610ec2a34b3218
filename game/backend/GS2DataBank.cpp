/*
 * Ties the caches of backend data to the rest of the game. Awake installs the hooks through which
 * the foundation reaches the backend, and Initialize later puts the cache components on the bank's
 * object. The update routines then fill them through static operations that look the bank up by
 * Instance, so a read made before Initialize has no cache to land in and is dropped. Dump reports
 * the same caches without making a request.
 */
#include "backend/GS2DataBank.h"

#include "backend/GS2Client.h"
#include "core/Object.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"

namespace {

template <typename T>
void Ensure(eng::Object& object, eng::Handle<T>& field) {
    // A field that already points at a component is left alone, which is what lets Initialize run
    // again without losing cached data.
    if (field) return;
    T* found = object.GetComponent<T>();
    field = eng::HandleOf(found ? found : object.AddComponent<T>());
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

void GS2DataBank::Awake() {
    // A duplicate leaves before `registered_` is set, so its OnDestroy returns early and does not
    // clear the hooks the first bank installed.
    if (RemoveIfDuplicate()) return;
    MoveToRootNextFrame();
    registered_ = true;
    // The foundation's player record and screen change reach the backend through these.
    UserData::progress = PlayerProgress{
        .countUpClear = [](bool* counted) { return GS2Data_MainStage::CountUp(counted); },
        .countUpStars = [](int star) { return GS2Data_MainStage::StarCountUp(star); },
        .clearedStages = [] { return GS2Data_MainStage::GetClearStage(); },
        .nextStage = [] { return GS2Data_MainStage::GetNextStage(); },
        .resetCounters = [] { return GS2Data_MainStage::ResetCounter(); },
        .spendWallet = [](std::function<void(bool)> done, std::string wallet,
                          int value) { return GS2Client::ConsumeWallet(std::move(done), std::move(wallet), value); },
    };
    // Captures nothing and looks the bank up at each call, so the hook holds no pointer to a bank
    // that has been destroyed.
    SceneManager::sceneChangeCheck = [] {
        if (!GS2Client::IsInitialize()) return;
        if (GS2DataBank* bank = GS2DataBank::Instance()) bank->CheckBuyState();
    };
}

void GS2DataBank::OnDestroy() {
    if (!registered_) return;
    UserData::progress = {};
    SceneManager::sceneChangeCheck = nullptr;
}

void GS2DataBank::Initialize() {
    Ensure(gameObject(), lifeData);
    Ensure(gameObject(), coinData);
    Ensure(gameObject(), puzzleItemData);
    Ensure(gameObject(), mainStageData);
}

eng::Routine GS2DataBank::UpdateAllData() {
    co_await GS2Data_Life::UpdateLifeData();
    co_await GS2Data_Coin::UpdateData();
    co_await GS2Data_PuzzleItems::UpdateAllData();
    co_await GS2Data_MainStage::UpdateData();
}

eng::Routine GS2DataBank::UpdateData(std::string dataName) {
    // Matching is by substring: "Reward_hammer1" contains neither "life" nor "coin", so it falls
    // through to the item words and refreshes the wallet "hammer".
    if (Contains(dataName, "life")) {
        co_await GS2Data_Life::UpdateLifeData();
    } else if (Contains(dataName, GS2Data_Coin::kNamespace)) {
        co_await GS2Data_Coin::UpdateData();
    } else {
        for (const char* word : GS2Data_PuzzleItems::kNamespaces) {
            if (!Contains(dataName, word)) continue;
            // Passes the matched word, not `dataName`, because the wallets are keyed by the bare
            // word.
            co_await GS2Data_PuzzleItems::UpdateData(word);
            break;
        }
    }
}

eng::OrderedJson GS2DataBank::Dump() {
    GS2DataBank* bank = Instance();
    if (!bank) return nullptr;
    eng::OrderedJson j;
    const GS2Data_Coin* coin = bank->coinData.Get();
    // GetCoinValue gives 0 for an unread wallet as well as an empty one; the check here keeps them
    // apart, with null for unread.
    j["coin"] = coin && coin->coinData ? eng::OrderedJson(GS2Data_Coin::GetCoinValue()) : eng::OrderedJson();
    const GS2Data_Life* life = bank->lifeData.Get();
    if (life && life->lifeData) {
        j["life"] = {{"value", life->lifeData->value},
                     {"maxValue", life->lifeData->maxValue},
                     {"nextRecoverAt", life->lifeData->nextRecoverAt}};
    } else {
        j["life"] = nullptr;
    }
    // Made an object up front, so it is written as {} when no wallet has been read.
    eng::OrderedJson items = eng::OrderedJson::object();
    if (const GS2Data_PuzzleItems* cache = bank->puzzleItemData.Get())
        for (const auto& [name, wallet] : cache->items) items[name] = wallet.paid + wallet.free;
    j["items"] = std::move(items);
    j["clearStage"] = GS2Data_MainStage::GetClearStage();
    j["clearStar"] = GS2Data_MainStage::GetClearStar();
    j["nextStage"] = GS2Data_MainStage::GetNextStage();
    return j;
}
