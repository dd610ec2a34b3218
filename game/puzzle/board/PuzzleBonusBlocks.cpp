/*
 * Places extra blocks on the board at three moments: help items at the stage start, rockets for
 * the turns left after a clear, and blocks given with a continue. Each routine takes the cells
 * that may be overwritten, shuffles them with the game generator and uses them up from the front,
 * so no cell is given out twice in a run. The routines span many frames and therefore fetch the
 * board from its handle again after a wait, ending quietly if it is gone. The help item and
 * continue routines finish by setting READY.
 */
#include "puzzle/board/PuzzleBonusBlocks.h"

#include <string>

#include "backend/GS2Client.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Block.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"

namespace {

// Index 2 has no fixed block: it gives 0 here, and CreateHelpItem works out the mirror's id
// itself.
int HelpItemBlock(size_t index) {
    switch (index) {
        case 0: return BlockInfo::RandomRowBlock();
        case 1: return BlockInfo::BOMB_BLOCK_ID;
        default: return 0;
    }
}

// Used in log texts only; the order must match useHelpItem and kHelpItemWallets, which share the
// same index.
const char* kHelpItemNames[3] = {"Rocket", "Bomb", "Mirror"};

}  // namespace

std::vector<std::pair<int, int>> PuzzleBonusBlocks::BonusCells(const PuzzleMain& main) {
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            BlockSlot* cell = main.SlotAt(x, y);
            // Cells in a special state are passed over, and so are cells whose block is not a
            // plain one, so a bonus does not replace a special block.
            if (!cell || !cell->IsSlotNormal()) continue;
            BlockBase* b = cell->GetBlock();
            if (!b || BlockInfo::IsNormalBlockID(b->GetBlockID())) cells.emplace_back(x, y);
        }
    return cells;
}

// A failed placement is logged and gives null. ClearTurnBonus tests for that; the other two
// routines ignore the result.
BlockBase* PuzzleBonusBlocks::PlaceBlock(PuzzleMain& main, int id, int x, int y) {
    BlockBase* b = main.CreateBlockInSlot(id, x, y);
    if (!b) {
        Loggeer::ErrorLog("PuzzleBonusBlocks: block " + std::to_string(id) + " could not be placed at " +
                          std::to_string(x) + "," + std::to_string(y));
        return nullptr;
    }
    b->StartRoutine(
        b->CreateEffect(main.FindBreakEffect(PuzzleEffectController::kCombineEffectName), eng::Color::White()));
    // On the engine, as the other slot-ins: the picture comes back to the block at the end.
    main.StartRoutine(b->SlotInAnim());
    return b;
}

eng::Routine PuzzleBonusBlocks::CreateHelpItem(eng::Handle<PuzzleMain> h) {
    PuzzleMain* main = h.Get();
    if (!main) co_return;
    // Copied because the loop clears the shared flags as it goes, while this run still has to know
    // what was chosen.
    const std::array<bool, 3> chosen = UserData::useHelpItem;
    std::vector<std::pair<int, int>> targets = main->helpItemTarget;
    eng::GameRng().ShuffleByKeys(targets);
    co_await main->Wait(kHelpItemWait);

    bool placed = false;
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (!chosen[i]) continue;
        // The choice is for this stage only, given or not.
        UserData::useHelpItem[i] = false;
        // Nothing is spent for an item that has nowhere to go.
        if (targets.empty()) {
            Loggeer::ErrorLog(std::string("CreateHelpItem: no cell left for ") + kHelpItemNames[i] + "; not spent");
            continue;
        }
        // The callback writes to this local by reference. It stays false unless the spending
        // reports success, so a missing answer also counts as a failure.
        bool withdrawn = false;
        co_await GS2Client::ConsumeWallet([&withdrawn](bool ok) { withdrawn = ok; }, kHelpItemWallets[i], 1);
        if (!(main = h.Get())) co_return;
        // The cell is taken from targets only after the spending succeeds, so a failed item leaves
        // it for the next one.
        if (!withdrawn) {
            Loggeer::ErrorLog(std::string("CreateHelpItem: spending 1 from ") + kHelpItemWallets[i] + " failed; no " +
                              kHelpItemNames[i] + " is placed");
            continue;
        }
        int id = HelpItemBlock(i);
        if (i == 2) {
            // The mirror takes a colour the stage generates: one draw a frame until a plain one.
            id = main->GenerateBlock();
            for (int n = 0; n < kMirrorDraws && !BlockInfo::IsNormalBlockID(id); ++n) {
                co_await eng::NextFrame();
                if (!(main = h.Get())) co_return;
                id = main->GenerateBlock();
            }
            // The first draw is made before the loop, so up to kMirrorDraws + 1 draws have failed
            // when this fallback is reached.
            if (!BlockInfo::IsNormalBlockID(id)) {
                Loggeer::ErrorLog(
                    "CreateHelpItem: the generation row gave no plain block; the mirror takes a plain colour");
                id = BlockInfo::RandomNormalBlock();
            }
            const BlockData* row = Block::GetBlockData(id);
            id = BlockInfo::GetMirrorBlockID(row ? row->elementType : ElementType::Red);
        }
        // The pair is copied out, so x and y stay good after the erase.
        auto [x, y] = targets.front();
        targets.erase(targets.begin());
        PlaceBlock(*main, id, x, y);
        placed = true;
        co_await main->Wait(kHelpItemWait);
        if (!(main = h.Get())) co_return;
    }
    main->helpItemTarget.clear();
    if (placed)
        co_await main->Wait(kHelpItemWait);
    else
        co_await eng::NextFrame();
    if (!(main = h.Get())) co_return;
    // READY is set before the trigger check, so whatever the check starts finds the board in that
    // state.
    main->ChangePuzzleState(PuzzleState::READY);
    main->stageEventController.CheckTrigger(0);
}

eng::Routine PuzzleBonusBlocks::ClearTurnBonus(eng::Handle<PuzzleMain> h) {
    PuzzleMain* main = h.Get();
    if (!main) co_return;
    std::vector<std::pair<int, int>> cells = BonusCells(*main);
    eng::GameRng().ShuffleByKeys(cells);
    // Fixed before the loop, which lowers turnLimit itself. Tested against the live value, 6 turns
    // would stop after 3 rockets, when t and turnLimit meet at 3.
    const int turns = main->turnLimit;
    double wait = kClearBonusWait;
    bool skip = false;
    std::vector<BlockRef> rockets;
    for (int t = 0; t < turns && !cells.empty(); ++t) {
        auto [x, y] = cells.front();
        cells.erase(cells.begin());
        BlockBase* rocket = PlaceBlock(*main, BlockInfo::RandomRowBlock(), x, y);
        main->PlaySE("pz_rocket_add");
        if (rocket) rockets.emplace_back(rocket);
        // The turn is used and scored even if the block could not be placed. With 3 turns and 2
        // free cells, two turns are turned into score and turnLimit ends at 1.
        main->turnLimit -= 1;
        main->score += kClearBonusScore;
        main->ui.SetTurnText(main->turnLimit, false);
        main->UpdateStarGauge();
        // A touch shortens the waits from here on but drops nothing: the remaining rockets are
        // still placed and scored.
        if (!skip && eng::Input::GetPointer()) {
            Loggeer::DebugLog("TurnBonus Skip");
            skip = true;
            wait = kClearBonusSkipWait;
        }
        co_await main->Wait(wait);
        if (!(main = h.Get())) co_return;
    }
    co_await main->Wait(kClearBonusFireDelay);
    if (!(main = h.Get())) co_return;
    // The rockets are fired together after all are placed. Each is looked up through its
    // reference, since one may have gone during the waits.
    for (BlockRef& rocket : rockets)
        if (BlockBase* b = rocket.Get()) main->BreakBlock(b);
    // Breaking goes on in rounds until one hits nothing; the star gauge is updated before leaving,
    // so the last round is shown too.
    for (;;) {
        const bool hit = main->BreakListUpdate();
        main->UpdateStarGauge();
        if (!hit) break;
        co_await main->Wait(kClearBonusBreakWait);
        if (!(main = h.Get())) co_return;
    }
    // The rockets leave holes under the blocks above them: those fall and the top row refills,
    // so the board is at rest under the clear dialog. Nothing matches any more: the score stands.
    main->MakedNumClear();
    while (main->FallStep()) {
        co_await eng::NextFrame();
        if (!(main = h.Get())) co_return;
    }
}

// Continue 2 gives one row block, 3 adds a bomb, 4 gives two row blocks and a bomb, and 5 or more
// stay at two of each. A negative count gives none.
std::vector<int> PuzzleBonusBlocks::ReturnGameBlocks(int returnCount) {
    constexpr int R = BlockInfo::ROW_BLOCK_ID_A;
    constexpr int B = BlockInfo::BOMB_BLOCK_ID;
    switch (returnCount) {
        case 0:
        case 1: return {};
        case 2: return {R};
        case 3: return {R, B};
        case 4: return {R, R, B};
        default: return returnCount < 0 ? std::vector<int>{} : std::vector<int>{R, R, B, B};
    }
}

eng::Routine PuzzleBonusBlocks::ReturnGame(eng::Handle<PuzzleMain> h, int returnCount) {
    PuzzleMain* main = h.Get();
    if (!main) co_return;
    main->turnLimit += Config::RETURN_GAME_ADD_TURN;
    main->ui.SetTurnText(main->turnLimit, true);
    main->ui.ShowTurnWarningTint();
    // NONE keeps the board from taking a move until the blocks are placed and READY is set at the
    // end.
    main->ChangePuzzleState(PuzzleState::NONE);
    Loggeer::DebugLog("コンテニュー");
    co_await main->Wait(kReturnGameFirstWait);
    if (!(main = h.Get())) co_return;

    const std::vector<int> bonus = ReturnGameBlocks(returnCount);
    if (!bonus.empty()) {
        // helpItemTarget serves as the work list here and is cleared afterwards, so no cells are
        // left over in it.
        main->helpItemTarget = BonusCells(*main);
        eng::GameRng().ShuffleByKeys(main->helpItemTarget);
        for (int id : bonus) {
            if (main->helpItemTarget.empty()) {
                Loggeer::DebugLog("continueItem 置き場所なし");
                break;
            }
            auto [x, y] = main->helpItemTarget.front();
            main->helpItemTarget.erase(main->helpItemTarget.begin());
            // ROW_BLOCK_ID_A in the list only marks a row block; the one placed is drawn afresh
            // each time, while a bomb keeps its id.
            PlaceBlock(*main, id == BlockInfo::ROW_BLOCK_ID_A ? BlockInfo::RandomRowBlock() : id, x, y);
        }
        Loggeer::DebugLog("continueItem配置完了");
        main->helpItemTarget.clear();
    }
    co_await main->Wait(kReturnGameLastWait);
    if (!(main = h.Get())) co_return;
    Loggeer::DebugLog("復帰処理終了");
    main->ChangePuzzleState(PuzzleState::READY);
}

void PuzzleBonusBlocks::SetReturnGame(PuzzleMain& main, int returnCount) {
    // Returns without waiting for the continue to finish; the routine runs on the board and holds
    // it by handle only.
    main.StartRoutine(ReturnGame(main.HandleAs<PuzzleMain>(), returnCount));
}
