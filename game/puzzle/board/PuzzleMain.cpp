/*
 * Steps a match puzzle board through its turn, one state update per call. A move taken in READY
 * goes through SWAP to DELETE, which breaks queued blocks and hands over to FALL; a finished fall
 * matches again and returns to DELETE, until a DELETE step finds nothing to break. Bosses that are
 * due then act and send the board back to FALL; otherwise TURN_EFFECT leads to TURN_END, which
 * charges the turn and reopens READY. ChangePuzzleState runs a state's entry action, PuzzleUpdate
 * polls for its end, and timed waits park the machine in NONE, where the update does nothing.
 */
#include "puzzle/board/PuzzleMain.h"

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "puzzle/board/BossBoard.h"
#include "puzzle/board/PuzzleBonusBlocks.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/TurnEndEffect.h"
#include "puzzle/screen/PuzzleEffectController.h"

const char* ToString(PuzzleState state) {
    switch (state) {
        case PuzzleState::NONE: return "NONE";
        case PuzzleState::LOADING: return "LOADING";
        case PuzzleState::READY: return "READY";
        case PuzzleState::SWAP: return "SWAP";
        case PuzzleState::DELETE: return "DELETE";
        case PuzzleState::FALL: return "FALL";
        case PuzzleState::TURN_EFFECT: return "TURN_EFFECT";
        case PuzzleState::BOSS_EFFECT: return "BOSS_EFFECT";
        case PuzzleState::TURN_END: return "TURN_END";
        case PuzzleState::ITEM: return "ITEM";
        case PuzzleState::CLEAR: return "CLEAR";
        case PuzzleState::FAILED: return "FAILED";
        case PuzzleState::FAILED_FATAL: return "FAILED_FATAL";
        case PuzzleState::HELL: return "HELL";
        case PuzzleState::SHUFFLE: return "SHUFFLE";
    }
    // The switch has no default, so a compiler can warn when a new state lacks its name; only a
    // value outside the enum gets here.
    return "?";
}

// States not listed (NONE, LOADING, SHUFFLE, the end states) fall to the default and wait for a
// timer, a routine or a caller to move them on.
void PuzzleMain::PuzzleUpdate() {
    if (!isInitialized) return;
    switch (puzzleState) {
        case PuzzleState::READY: UpdateReady(); break;
        case PuzzleState::SWAP:
            switch (UpdateSwap()) {
                case Process::NOW: break;
                case Process::FAILED: ChangePuzzleState(PuzzleState::READY); break;
                case Process::COMPLETED: ChangePuzzleState(PuzzleState::DELETE); break;
            }
            break;
        case PuzzleState::DELETE: UpdateDelete(); break;
        case PuzzleState::FALL:
            // FALL lasts until no block in a cell has orders left; only then is the board matched,
            // so a block still on its way is not matched early. Falls 1 to 50 of a turn match,
            // fall 51 logs once, and later ones pass silently. The count restarts on entering
            // READY.
            if (!FallStep()) {
                // A cascade that would not end (refills that always match) stops matching.
                if (++cascades_ <= kMaxCascades)
                    DoMatchAll();
                else if (cascades_ == kMaxCascades + 1)
                    Loggeer::ErrorLog("PuzzleMain: stage " + std::to_string(stageID) +
                                      ": the cascade still matched after " + std::to_string(kMaxCascades) +
                                      " falls; generation row \"" + generateData.key +
                                      "\" is bad, this turn's cascade ends here");
                UpdateIncreaseChunk();
                // DELETE follows whether or not anything matched: with nothing to break it ends
                // the cascade itself.
                ChangePuzzleState(PuzzleState::DELETE);
            }
            break;
        case PuzzleState::TURN_EFFECT:
            if (!IsBlockMoving()) {
                // NONE comes before the timer: it keeps the next frames from setting a second
                // timer, and on an instant board the timed change applies at once, so a later NONE
                // would overwrite TURN_END.
                ChangePuzzleState(PuzzleState::NONE);
                SetPuzzleStateAfterTheTime(PuzzleState::TURN_END, kTurnEndDelay);
            }
            break;
        case PuzzleState::BOSS_EFFECT:
            // The bosses' actions may have opened gaps or new matches, so the board falls and
            // matches again. needBossEffect is false by then, so the next quiet DELETE step goes
            // on to TURN_EFFECT unless a boss is due again.
            if (!needBossEffect && !IsBlockMoving()) ChangePuzzleState(PuzzleState::FALL);
            break;
        case PuzzleState::TURN_END: UpdateTurnEnd(); break;
        case PuzzleState::ITEM: InputSwap(); break;
        default: break;
    }
}

void PuzzleMain::UpdateReady() {
    // Goals before turns: a stage won by its last move is cleared, not failed.
    if (victoryChecker.CheckVictory()) {
        ChangePuzzleState(PuzzleState::CLEAR);
        return;
    }
    if (turnLimit <= 0) {
        ChangePuzzleState(PuzzleState::FAILED);
        return;
    }
    // The deadlock test runs once per entry into READY, not each frame: ChangePuzzleState clears
    // the flag. A result of 2 ends the stage, 1 shuffles, and other values let play go on.
    if (!checkTsumi) {
        int tsumi = CheckTsumi();
        if (tsumi == 2) {
            Loggeer::DebugLog("致命的な詰み");
            ChangePuzzleState(PuzzleState::FAILED_FATAL);
        } else if (tsumi == 1) {
            Loggeer::DebugLogTextRed("詰んでます！！！！！！");
            ChangePuzzleState(PuzzleState::SHUFFLE);
        }
        checkTsumi = true;
    }
    // A frame whose deadlock test moved the state on starts nothing from its touch.
    if (puzzleState != PuzzleState::READY) return;
    if (InputSwap()) ChangePuzzleState(PuzzleState::SWAP);
}

// Runs each frame of DELETE. A step that broke something sets pendingFall_, which is remembered
// while the blocks finish their orders, so the fall still comes although later frames break
// nothing more.
void PuzzleMain::UpdateDelete() {
    MakedNumClear();
    if (BreakListUpdate()) pendingFall_ = true;
    if (pendingFall_) {
        if (IsBlockMoving()) return;
        pendingFall_ = false;
        UpdateIncreaseChunk();
        ChangePuzzleState(PuzzleState::NONE);
        SetPuzzleStateAfterTheTime(PuzzleState::FALL, kFallDelay);
        return;
    }
    // Nothing left to break: the cascade is over.
    if (needBossEffect)
        ChangePuzzleState(PuzzleState::BOSS_EFFECT);
    else
        ChangePuzzleState(PuzzleState::TURN_EFFECT);
}

void PuzzleMain::UpdateTurnEnd() {
    // turnStop spares one turn: the counter, its text and the turn events are skipped, and the
    // flag is dropped below so that the next turn counts again.
    if (!turnStop) {
        turnLimit -= 1;
        ui.SetTurnText(turnLimit, true);
        stageEventController.CheckTrigger(turnLimit);
    }
    UpdateStarGauge();
    turnStop = false;
    ChangePuzzleState(PuzzleState::READY);
}

// FallBlock stands first in the condition because a played board needs its single pass per frame
// too. An instant board adds up to 2 * H more, 18 on nine rows, and stops at the first pass that
// changes nothing.
bool PuzzleMain::FallStep() {
    // An instant board lands every block in the first pass; the passes a played fall makes over
    // its frames (a boss comes down row by row) run now.
    if (FallBlock() && instant)
        for (int pass = 0; pass < 2 * H && FallBlock(); ++pass) {}
    return IsBlockMoving();
}

void PuzzleMain::ChangePuzzleState(PuzzleState state) {
    // HELL is final for this board, pending timed changes included.
    if (puzzleState == PuzzleState::HELL) return;
    // Set before the entry action, so a state change made by the action itself is not overwritten
    // here.
    puzzleState = state;
    switch (state) {
        case PuzzleState::LOADING: CreateHelpItem(); break;
        case PuzzleState::READY:
            checkTsumi = false;
            cascades_ = 0;
            ResetInputBlock();
            break;
        // A fall still owed from an earlier DELETE must not carry over, or this one would fall
        // without having broken anything.
        case PuzzleState::DELETE: pendingFall_ = false; break;
        case PuzzleState::TURN_EFFECT: CheckTurnEndEffect(); break;
        case PuzzleState::BOSS_EFFECT: ApplyBossEffect(); break;
        case PuzzleState::ITEM: ResetInputBlock(); break;
        case PuzzleState::SHUFFLE: TsumiProcess(); break;
        default: break;
    }
}

void PuzzleMain::SetPuzzleStateAfterTheTime(PuzzleState state, double seconds) {
    // Every caller makes this its last step, so an instant board may take the state at once.
    if (instant) {
        ChangePuzzleState(state);
        return;
    }
    // The timer can outlast the board or the play that set it. The handle covers a board that is
    // gone, and the epoch, copied now, drops the change once a new play has begun.
    eng::Handle<PuzzleMain> self = HandleAs<PuzzleMain>();
    world().CallLater(
        instant ? 0 : seconds,
        [self, state, epoch = playEpoch_] {
            if (PuzzleMain* m = self.Get(); m && m->playEpoch_ == epoch) m->ChangePuzzleState(state);
        },
        Token());
}

void PuzzleMain::ResetInputBlock() {
    firstBlock.Reset();
    secondBlock.Reset();
    selectBlock.Reset();
}

// Blocks detached from their cell are not counted, so one still finishing its break does not hold
// up the board.
bool PuzzleMain::IsBlockMoving() const {
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (BlockBase* b = BlockAt(x, y); b && b->IsLeftOrder()) return true;
    return false;
}

void PuzzleMain::MakedNumClear() {
    for (auto& column : slots)
        for (auto& cell : column)
            if (BlockSlot* s = cell.Get()) s->makedBlockNum = 0;
}

BlockSlot* PuzzleMain::CellOf(const BlockBase* b) const {
    if (!b) return nullptr;
    if (BlockSlot* s = b->GetSlot()) return s;
    // SlotAt checks the range, so a last position off the board gives null.
    return SlotAt(b->lastX(), b->lastY());
}

void PuzzleMain::PlaySE(const std::string& name) const {
    if (shown) PuzzleEffectController::PlaySE(name);
}

TemplateRef PuzzleMain::FindBreakEffect(const std::string& name) const {
    return shown ? PuzzleEffectController::FindBreakEffect(name) : TemplateRef();
}

// --- the rule objects

int PuzzleMain::CheckTsumi() { return tsumi.CheckTsumi(); }

void PuzzleMain::TsumiProcess() { tsumi.TsumiProcess(); }

void PuzzleMain::CheckTurnEndEffect() { TurnEndEffect::CheckTurnEndEffect(*this); }

void PuzzleMain::UpdateIncreaseChunk() { TurnEndEffect::UpdateIncreaseChunk(*this); }

void PuzzleMain::CheckNewIncreaseChunk(BlockBase* b) { TurnEndEffect::CheckNewIncreaseChunk(*this, b); }

void PuzzleMain::DeleteIncrease(BlockBase* b) { TurnEndEffect::DeleteIncrease(*this, b); }

void PuzzleMain::BlockIncrease(BlockBase* b) { TurnEndEffect::BlockIncrease(*this, b); }

void PuzzleMain::SetBigBlockChunk() { BossBoard::SetBigBlockChunk(*this); }

void PuzzleMain::CreateChunkFormation(BlockBase* b) { BossBoard::CreateChunkFormation(b); }

void PuzzleMain::ApplyBossEffect() {
    eng::RoutineHandle run = StartRoutine(BossActions::ApplyBossEffect(HandleAs<PuzzleMain>()));
    // Not running is no failure by itself, since the routine may have finished within the start
    // call and cleared needBossEffect. Only a flag still set shows that the bosses did not act.
    if (!run.IsRunning() && needBossEffect) {
        // Could not start (an inactive board): the engine must not wait for it for ever.
        Loggeer::ErrorLog("ApplyBossEffect: could not run; the bosses do not act");
        needBossEffect = false;
    }
}

// The record of fired bosses belongs to the board, so it carries over from one call to the next.
void PuzzleMain::FireBossEffect(BlockBase* b) { BossActions::FireFromEffect(*this, bossFired_, b); }

void PuzzleMain::ApplyItemEffect(BlockBase* b, BlockSlot* cell) { ItemUse::Begin(*this, itemProvider(), b, cell); }

void PuzzleMain::CreateHelpItem() { StartRoutine(PuzzleBonusBlocks::CreateHelpItem(HandleAs<PuzzleMain>())); }

void PuzzleMain::UpdateStarGauge() {
    // The gauge takes the score first, so the HUD is handed the updated stars.
    starGauge.UpdateStarGauge(score);
    ui.UpdateStarGauge(starGauge);
}

void PuzzleMain::SetItemProvider(ItemProvider* provider, std::shared_ptr<eng::LifeToken> alive) {
    itemProvider_ = provider;
    // Only a weak reference is kept, so the board does not prolong the provider's life.
    itemProviderAlive_ = alive;
}

// The provider counts as gone when its token has been released or is marked dead, and also when it
// was set with an empty token. Callers must expect null.
ItemProvider* PuzzleMain::itemProvider() const {
    auto alive = itemProviderAlive_.lock();
    return alive && alive->alive ? itemProvider_ : nullptr;
}

// Keys keep the order in which they are added. On the 9 x 9 board cell (0, 0) has its centre at
// local (-440, -440), which gives cx 100 and cy 1550; row 8 has cy 670.
nlohmann::ordered_json PuzzleMain::DumpBoard() const {
    nlohmann::ordered_json dump;
    dump["puzzleState"] = ToString(puzzleState);
    dump["turnLimit"] = turnLimit;
    dump["score"] = score;
    dump["stageID"] = stageID;
    nlohmann::ordered_json board = nlohmann::ordered_json::array();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            BlockSlot* s = SlotAt(x, y);
            BlockBase* b = s ? s->GetBlock() : nullptr;
            eng::Vec2 centre = PuzzleLayout::CellCanvas(x, y);
            nlohmann::ordered_json cell;
            cell["x"] = x;
            cell["y"] = y;
            cell["block"] = b ? b->GetBlockID() : -1;
            cell["slot"] = s ? s->SlotID() : -1;
            cell["cx"] = centre.x;
            cell["cy"] = centre.y;
            board.push_back(std::move(cell));
        }
    dump["board"] = std::move(board);
    return dump;
}
