/*
 * Plugs the home hub into the rest of the program by registering its screen templates and filling
 * in function hooks on the backend client and the clear dialog. Through those hooks the wallet
 * display is refreshed, reward rows are looked up by key, and a stage's rewards are turned into a
 * claim that is granted on the client.
 */
#include "home/HomeHub.h"

#include <memory>
#include <string>
#include <vector>

#include "backend/GS2Client.h"
#include "foundation/support/Loggeer.h"
#include "home/header/HomeHeader.h"
#include "home/rewards/Reward.h"
#include "home/rewards/RewardClaims.h"
#include "home/screen/HomeScene.h"
#include "home/shop/ShopScene.h"
#include "puzzle/dialogs/PuzzleClearModal.h"

namespace {

std::vector<ClearRewardRow> RowsOf(const std::string& key) {
    std::vector<ClearRewardRow> rows;
    for (const RewardData& r : Reward::GetDataList(key)) rows.push_back({r.itemID, r.value, r.rewardNamespaceName});
    return rows;
}

// Opens the clear's claim and grants it on the backend client; what fails stays due and the
// home screen grants it again.
void GrantClear(int stageID, const std::vector<ClearRewardRow>& rows) {
    std::vector<std::string> names;
    for (const ClearRewardRow& r : rows) names.push_back(r.rewardNamespaceName);
    const std::string key = "Stage_" + std::to_string(stageID);
    // Opened before the client is looked up, so the rewards are already on record as due when
    // there is no client to grant them.
    RewardClaims::Begin(key, 0, std::move(names));
    GS2Client* client = GS2Client::Instance();
    if (!client) {
        Loggeer::ErrorLog("the clear rewards of stage " + std::to_string(stageID) + " wait for a backend client");
        return;
    }
    // Nothing here keeps the flag, so the outcome shows only in whether the claim stays due.
    client->StartRoutine(RewardClaims::Grant(key, std::make_shared<bool>(false)));
}

}  // namespace

void RegisterHomeTemplates() {
    RegisterHomeScene();
    RegisterShopTemplates();
    GS2Client::walletDisplay = HomeHeader::UpdateWalletUI;
    PuzzleClearModal::rewardService.rows = RowsOf;
    PuzzleClearModal::rewardService.grant = GrantClear;
}
