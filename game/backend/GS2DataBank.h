#pragma once
#include <string>

#include "backend/GS2Data_Coin.h"
#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_MainStage.h"
#include "backend/GS2Data_PuzzleItems.h"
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
    // A delivery check is running.
    bool checkProcessFrag = false;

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
    // The re-delivery check of set purchases; comes with the shop.
    void CheckBuyState();

    // The caches for the --dump document; null without a bank.
    static eng::OrderedJson Dump();

private:
    bool registered_ = false;
};
