#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backend/GS2Data_Coin.h"
#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_MainStage.h"
#include "backend/GS2Data_PuzzleItems.h"
#include "backend/shop/BuyStateData.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "platform/Json.h"

// The game's cache of the player's data on the backend: every screen reads coins, lives, items
// and stage progress here, never from the service. One per run, outside every screen; its four
// caches are components on its own object and live as long as it does.
class GS2DataBank : public SingletonMonoBehaviour<GS2DataBank> {
public:
    // Empty until the first Initialize.
    eng::Handle<GS2Data_Life> lifeData;
    eng::Handle<GS2Data_Coin> coinData;
    eng::Handle<GS2Data_PuzzleItems> puzzleItemData;
    eng::Handle<GS2Data_MainStage> mainStageData;
    // The delivery record of set purchases is saved under this key.
    static constexpr const char* BuyStateSaveKey = "BuyStateData";
    // The delivery record in memory: made by InitBuyState, read again by every CheckBuyState.
    std::optional<BuyStateData> buyStateData;
    // A delivery check is running.
    bool checkProcessFrag = false;
    // The rewards of an item set, in grant order.
    static constexpr std::array<const char*, 7> kSetRewards{"Reward_hammer1",    "Reward_magatama1",  "Reward_jyuzu1",
                                                            "Reward_omamori1",   "Reward_kongousyo1", "Reward_bomb1",
                                                            "Reward_magicStone1"};

    void Awake() override;
    void OnDestroy() override;

    // One cache component of each kind on this object; a later call keeps them and their data.
    void Initialize();
    // Lives, coins, the item wallets, the stage counters, each to its end.
    static eng::Routine UpdateAllData();
    // Refreshes the one cache `dataName` names (a wallet namespace or a reward name): "life",
    // then "coin", then the item words in their fixed order; the first word found wins, and a
    // name with none refreshes nothing.
    static eng::Routine UpdateData(std::string dataName);
    // Item-set delivery (shop/GS2DataBankBuyState.cpp). A new record, stored and written to the
    // file at once; the expected balances come from the item cache.
    void InitBuyState(std::string _name, int _itemValue, std::vector<std::string> key, std::string transactionId = "");
    // Marks the first entry of that reward delivered; the record is stored and written either way.
    void SetBuyComplete(const std::string& key);
    // At every screen change with a session: the stored record's undelivered rewards, and the
    // store's paid purchases that wait for delivery. Once at a time.
    void CheckBuyState();
    // Grants each undelivered reward whose item balance, read fresh from the backend, is not the
    // expected one; marks the others delivered.
    eng::Routine CheckProcess();
    // The item word a reward name contains ("hammer" ... "magicStone", first found), or none.
    static std::optional<std::string> GetItemNapespaceString(const std::optional<std::string>& _str);
    bool HasUndeliveredSet() const { return buyStateData && !buyStateData->Complete(); }

    // The caches for the --dump document; null without a bank.
    static eng::OrderedJson Dump();

private:
    bool registered_ = false;
};
