/*
 * Plays a puzzle board in a private world that moves on only when the caller steps it. A set-up
 * clears the board, seeds the shared generator and steps until a move can be taken; Apply queues
 * one move and steps until the board is still or the stage has ended. In each frame the driver
 * component updates the board and, in CLEAR, starts the bonus, whose two flags decide when a
 * cleared stage counts as ended. Calls that change the board make this world the current one and
 * put the old one back on return.
 */
#include "puzzle/board/HeadlessBoard.h"

#include <string>

#include "foundation/support/Loggeer.h"
#include "foundation/tables/Block.h"
#include "platform/Random.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleBonusBlocks.h"
#include "puzzle/board/PuzzleLayout.h"

namespace {

// The board's bare pieces: a cell and a block with nothing to draw.
eng::Object* BuildBareCell(eng::World& world, eng::Object* parent) {
    eng::Object* root = world.CreateObject("BlockSlot", parent);
    root->AddComponent<BlockSlot>();
    return root;
}

eng::Object* BuildBareBlock(eng::World& world, eng::Object* parent) {
    eng::Object* root = world.CreateObject("Block", parent);
    root->AddComponent<BlockBase>();
    return root;
}

// Game code reaches its world through the current one: each call takes it for this board's.
class WorldScope {
public:
    // The old world is saved before the new one is set, so nested scopes, such as Setup around
    // Step, unwind in order back to the caller's world.
    explicit WorldScope(eng::World* world) : saved_(eng::World::Current()) { eng::World::SetCurrent(world); }
    ~WorldScope() { eng::World::SetCurrent(saved_); }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    eng::World* saved_;
};

}  // namespace

// The board's own stock of items: a use takes one, waits the item's time and changes the board.
class HeadlessItems : public ItemProvider {
public:
    explicit HeadlessItems(PuzzleMain& main) : main_(main) {}

    ItemState SelectedItem() const override { return selected; }
    bool CanUse(ItemState item) const override { return Stock(item) > 0; }
    bool IsItemUsing() const override { return using_; }
    void StartUse(const ItemUse& use, BlockSlot* /*target*/, std::function<void()> exit) override {
        // The item leaves the stock before the wait, and using_ turns away a second use until Play
        // is through; nothing here gives the item back later.
        using_ = true;
        --stock[Index(use.item)];
        main_.StartRoutine(Play(use.item, std::move(exit)));
    }
    void ItemCancel() override { selected = ItemState::None; }

    static size_t Index(ItemState item) {
        // Item1 gives 0, the first entry of stock. Nothing is checked here: an item that fails
        // Valid has no entry.
        return static_cast<size_t>(static_cast<int>(item) - static_cast<int>(ItemState::Item1));
    }
    static bool Valid(ItemState item) { return item >= ItemState::Item1 && item <= ItemState::Item4; }
    int Stock(ItemState item) const { return Valid(item) ? stock[Index(item)] : 0; }

    std::array<int, 4> stock{};
    ItemState selected = ItemState::None;
    std::shared_ptr<eng::LifeToken> alive = std::make_shared<eng::LifeToken>();

private:
    eng::Routine Play(ItemState item, std::function<void()> exit) {
        co_await main_.Wait(ItemUse::GetItemWait(item));
        // Both fields are reset before exit runs, so the board change already finds the provider
        // free for another use.
        selected = ItemState::None;
        using_ = false;
        if (exit) exit();
    }

    PuzzleMain& main_;
    bool using_ = false;
};

// Steps the board once a frame, as the stage screen does, and starts the clear bonus the frame
// the stage is cleared.
struct HeadlessDriver : eng::Component {
    HeadlessBoard* board = nullptr;
    PuzzleMain* main = nullptr;
    std::function<void()> cleared;
    void Update() override {
        if (!main) return;
        main->PuzzleUpdate();
        // This holds on each frame spent in CLEAR, so the callback is called repeatedly; the flags
        // in RunClearBonus let only the first call start the bonus.
        if (main->CheckPuzzleState(PuzzleState::CLEAR) && cleared) cleared();
    }
};

HeadlessBoard::HeadlessBoard() : HeadlessBoard(Options{}) {}

HeadlessBoard::HeadlessBoard(Options options) {
    // A new world makes itself the current one when there is none: the scope puts back the one
    // that was current before.
    WorldScope scope(eng::World::Current());
    world_ = std::make_unique<eng::World>();
    eng::World::SetCurrent(world_.get());
    // Made before the board, so the board's step runs before the blocks' own updates.
    auto* driver = world_->CreateObject("HeadlessDriver")->AddComponent<HeadlessDriver>();
    main_ = BuildBoard(*world_, nullptr, TemplateRef(BuildBareCell), TemplateRef(BuildBareBlock));
    main_->instant = options.instant;
    main_->shown = false;
    main_->CreateAllSlots();
    items_ = std::make_unique<HeadlessItems>(*main_);
    main_->SetItemProvider(items_.get(), items_->alive);
    driver->board = this;
    driver->main = main_;
    driver->cleared = [this] { RunClearBonus(); };
}

// Members are destroyed in reverse order of declaration, which would free items_ before world_.
// Resetting the world by hand turns that round, and the scope keeps this world current while its
// objects go.
HeadlessBoard::~HeadlessBoard() {
    WorldScope scope(world_.get());
    // The world first: its routines may still hold the item stock.
    world_.reset();
}

void HeadlessBoard::RunClearBonus() {
    if (bonusRunning_ || bonusDone_) return;
    bonusRunning_ = true;
    // The lambda captures nothing, because its closure is gone once this statement ends;
    // parameters are copied into the coroutine frame and last through the waits.
    main_->StartRoutine([](HeadlessBoard* self, eng::Handle<PuzzleMain> main) -> eng::Routine {
        co_await PuzzleBonusBlocks::ClearTurnBonus(main);
        self->bonusRunning_ = false;
        self->bonusDone_ = true;
    }(this, main_->HandleAs<PuzzleMain>()));
}

bool HeadlessBoard::Setup(int stageID, uint64_t seed) {
    WorldScope scope(world_.get());
    main_->ClearBoard();
    // Seeded before the board is loaded and set up, so the draws made there start from the given
    // seed.
    eng::GameRng().Seed(seed);
    frames_ = 0;
    bonusRunning_ = bonusDone_ = false;
    main_->playStageID = stageID;
    std::optional<StageGrid> grid = main_->LoadStageData();
    if (!grid) {
        Loggeer::ErrorLog("HeadlessBoard: stage " + std::to_string(stageID) + " cannot be set up");
        return false;
    }
    main_->SetupBoard(*grid);
    StepUntilStill();
    // False at this point means the frame limit ran out before the board settled.
    return IsStill() || HasEnded();
}

bool HeadlessBoard::Setup(const StageGrid& grid, const StageData& row, uint64_t seed) {
    WorldScope scope(world_.get());
    main_->ClearBoard();
    eng::GameRng().Seed(seed);
    frames_ = 0;
    bonusRunning_ = bonusDone_ = false;
    main_->stageID = row.stageID;
    main_->SetStageRow(row, row.stageID, row.stageID);
    main_->SetupBoard(grid);
    StepUntilStill();
    return IsStill() || HasEnded();
}

void HeadlessBoard::Place(const StageGrid& grid) {
    WorldScope scope(world_.get());
    main_->ClearBoard();
    frames_ = 0;
    bonusRunning_ = bonusDone_ = false;
    StageGrid placed = grid;
    for (auto& column : placed)
        for (StageCell& c : column)
            // A generated cell is the stage start's to draw; here it is as empty as 1000.
            if (c.blockID == BlockInfo::RANDOM_BLOCK_ID) c.blockID = BlockInfo::EMPTY_BLOCK_ID;
    std::vector<BlockRef> bosses;
    main_->PlaceGrid(placed, bosses);
    main_->FormChunks(bosses);
}

bool HeadlessBoard::FillEmpty(const StageGrid& grid) {
    Place(grid);
    WorldScope scope(world_.get());
    // Read from the caller's grid, not from the placed board, where cells of 1000 and 1001 are
    // empty too: an id of 0 opens a cell, 1000 does not.
    BoardScan::CellSet open;
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y)
            if (grid[static_cast<size_t>(x)][static_cast<size_t>(y)].blockID <= 0)
                open.set(static_cast<size_t>(BoardScan::Index(x, y)));
    std::vector<int> colours;
    for (int id = 1; id <= BlockInfo::NORMAL_BLOCK_ID_MAX; ++id)
        if (Block::GetBlockData(id)) colours.push_back(id);
    main_->FillOpenCells(open, BlockInfo::RandomNormalBlock, colours);
    BoardScan::CellList matched;
    main_->FindMatchAll(matched);
    // Only a match that includes a filled cell counts. Three equal blocks already lined up in the
    // grid share no bit with open, so the fill still succeeds.
    if ((matched.in & open).none()) return true;
    Loggeer::ErrorLog("HeadlessBoard: the fill left " + std::to_string((matched.in & open).count()) +
                      " filled cells in a match");
    return false;
}

const std::vector<Move>& HeadlessBoard::Moves() {
    // The list lives in moves_ and is rewritten by the next call. Apply leaves it alone, so a move
    // can be passed to Apply straight from the returned reference.
    if (IsStill())
        main_->ListMoves(moves_);
    else
        moves_.clear();
    return moves_;
}

bool HeadlessBoard::Apply(const Move& move) {
    if (!IsStill()) return false;
    WorldScope scope(world_.get());
    if (move.kind == Move::Kind::Item) {
        if (!items_->CanUse(move.item)) return false;
        // As the item bar's button: the item is chosen, the next tap on the board uses it.
        items_->selected = move.item;
        main_->ChangePuzzleState(PuzzleState::ITEM);
    }
    // A queued move makes IsStill false, so the loop below does not stop before its first frame.
    // The result is true even when that loop gives up at its limit.
    main_->QueueMove(move);
    StepUntilStill();
    return true;
}

void HeadlessBoard::Step() {
    WorldScope scope(world_.get());
    world_->Step();
    ++frames_;
}

int HeadlessBoard::StepUntilStill(int maxFrames) {
    int frames = 0;
    // A board already at rest returns 0 without a step. With maxFrames 3, a moving board gets
    // three steps, then the next pass logs and returns 3.
    while (!IsStill() && !HasEnded()) {
        if (frames >= maxFrames) {
            Loggeer::ErrorLog("HeadlessBoard: stage " + std::to_string(main_->stageID) + " not still after " +
                              std::to_string(maxFrames) + " frames (state " + ToString(main_->puzzleState) + ")");
            break;
        }
        Step();
        ++frames;
    }
    return frames;
}

bool HeadlessBoard::Continue(int returnCount) {
    if (State() != PuzzleState::FAILED) return false;
    WorldScope scope(world_.get());
    // ReturnGame moves the state from FAILED to NONE. As long as it is FAILED, HasEnded holds and
    // StepUntilStill steps nothing.
    main_->StartRoutine(PuzzleBonusBlocks::ReturnGame(main_->HandleAs<PuzzleMain>(), returnCount));
    StepUntilStill();
    return true;
}

bool HeadlessBoard::IsStill() const {
    // READY alone is not enough: a queued move, held input or a moving block each still keep the
    // board from counting as still.
    return main_->puzzleState == PuzzleState::READY && main_->checkTsumi && !main_->HasQueuedMove() &&
           !main_->IsInputHeld() && !main_->IsBlockMoving();
}

bool HeadlessBoard::HasEnded() const {
    switch (main_->puzzleState) {
        // Waiting for the bonus keeps StepUntilStill going through ClearTurnBonus, which still
        // changes the score and the turns left.
        case PuzzleState::CLEAR: return bonusDone_;
        case PuzzleState::FAILED:
        case PuzzleState::FAILED_FATAL:
        case PuzzleState::HELL: return true;
        default: return false;
    }
}

void HeadlessBoard::SetItemStock(ItemState item, int count) {
    // The count replaces the old one and is not added to it; an item without an entry is ignored.
    if (HeadlessItems::Valid(item)) items_->stock[HeadlessItems::Index(item)] = count;
}

int HeadlessBoard::ItemStock(ItemState item) const { return items_->Stock(item); }

bool HeadlessBoard::Snapshot(BoardSnapshot& out) const {
    if (!IsStill()) {
        Loggeer::ErrorLog("HeadlessBoard: a snapshot needs a still board");
        return false;
    }
    if (!main_->TakeSnapshot(out)) return false;
    out.items = items_->stock;
    return true;
}

bool HeadlessBoard::Restore(const BoardSnapshot& snapshot) {
    WorldScope scope(world_.get());
    // A refused snapshot leaves the stock, selection and flags as they were. After a successful
    // one the flags are cleared, so that a clear reached from the restored board runs its bonus
    // again.
    if (!main_->RestoreSnapshot(snapshot)) return false;
    items_->stock = snapshot.items;
    items_->selected = ItemState::None;
    bonusRunning_ = bonusDone_ = false;
    return true;
}

int HeadlessBoard::BlockID(int x, int y) const {
    BlockBase* b = main_->BlockAt(x, y);
    return b ? b->GetBlockID() : -1;
}

int HeadlessBoard::SlotID(int x, int y) const {
    BlockSlot* s = main_->SlotAt(x, y);
    return s ? s->SlotID() : -1;
}
