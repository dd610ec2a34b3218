#pragma once
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/Config.h"
#include "foundation/support/ObjectPool.h"
#include "foundation/support/Process.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "foundation/support/TemplateRef.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageGenerate.h"
#include "input/Input.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/BoardScan.h"
#include "puzzle/board/BossActions.h"
#include "puzzle/board/ItemUse.h"
#include "puzzle/board/Move.h"
#include "puzzle/board/PuzzleEnums.h"
#include "puzzle/board/PuzzleHooks.h"
#include "puzzle/board/PuzzleTsumi.h"
#include "puzzle/board/StageBoardFile.h"
#include "puzzle/board/StarGauge.h"
#include "puzzle/board/VictoryChecker.h"

struct BoardSnapshot;

// A wait of the board's own timing: `seconds` of game time, or one frame when the board is
// instant.
struct BoardWait {
    double seconds;
    bool instant;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<eng::Routine::promise_type> h) const {
        if (instant)
            eng::NextFrame{}.await_suspend(h);
        else
            eng::WaitSeconds(seconds).await_suspend(h);
    }
    void await_resume() const noexcept {}
};

// The puzzle engine of one stage: the 9 x 9 board of cells, the blocks lent to them, the turn
// counter, the score and the PuzzleState machine that the stage screen steps once a frame
// (PuzzleUpdate) while it is playing. The model changes at once; blocks follow through their
// orders, and the engine waits until no block in a cell has orders left (IsBlockMoving).
//
// It holds the rules and calls them directly: the goals (VictoryChecker), the stars, the deadlock
// test and shuffle (PuzzleTsumi), the turn-end effects and spreading groups (TurnEndEffect), the
// bosses and their actions (BossBoard, BossActions), the items (through an ItemProvider) and the
// help items, clear bonus and continue (PuzzleBonusBlocks). The screen only shows what the board
// reports through `ui` and `stageEventController`.
//
// Cells are (x, y), x from the left, y from the bottom, 0..8; the top row spawns new blocks.
// Scans go x outer, y inner, and neighbours right, left, up, down, unless a step says otherwise.
// Its operations are spread over PuzzleMain*.cpp, one file per step of the game.
class PuzzleMain : public SingletonMonoBehaviour<PuzzleMain> {
public:
    static constexpr int W = Config::FIELD_WIDTH;
    static constexpr int H = Config::FIELD_HEIGHT;
    // Where a handled touch "began", so a release without a new press finds nothing.
    static constexpr eng::Vec2 kFarAway{50000, 50000};
    static constexpr double kFallDelay = 0.01;
    static constexpr double kTurnEndDelay = 0.4;
    // Start-board passes before the padding stops drawing and recolours what is left.
    static constexpr int kPaddingPasses = 1000;
    // Falls of one turn before the cascade stops matching: far beyond any real cascade, reached
    // only by a generation row whose refills match again and again.
    static constexpr int kMaxCascades = 50;
    // A generation weight beyond this (the draw is 0..100) is a bad row.
    static constexpr int kMaxGenerationWeight = 1000000;

    eng::Handle<eng::Object> slotParent;
    eng::Handle<eng::Object> blockParent;
    eng::Handle<eng::Object> slotStateParent;
    TemplateRef blockSlot;
    eng::Handle<ObjectPool> blockPool;
    VictoryChecker victoryChecker;
    // Talk lines by turn (shown by the screen).
    StageEventHooks stageEventController;
    // What the HUD shows.
    PuzzleUiHooks ui;
    bool isInitialized = false;
    // [x][y]
    std::array<std::array<eng::Handle<BlockSlot>, H>, W> slots;
    std::deque<BlockRef> breakList;
    std::vector<std::vector<BlockRef>> increaseChunkList;
    float blockSize = 110;
    eng::Vec2 firstPressPos = kFarAway;
    BlockRef firstBlock;
    BlockRef secondBlock;
    BlockRef selectBlock;
    PuzzleState puzzleState = PuzzleState::READY;
    int turnLimit = 0;
    int score = 0;
    int stageID = 0;
    StageData stageData;
    GenerateData generateData;
    std::vector<std::pair<int64_t, int64_t>> generatePercent;
    std::vector<std::pair<int, int>> helpItemTarget;
    bool checkTsumi = false;
    // Deadlocks opened by shuffling since the set-up (a bot reports them; no rule reads it).
    int shuffleCount = 0;
    bool needBossEffect = false;
    std::vector<BlockRef> bossList;
    bool turnStop = false;

    // The stars the score has earned.
    StarGauge starGauge;
    PuzzleTsumi tsumi{*this};
    // Tutorials on screen hold the touch input without touching the state (a count: two may
    // overlap). A touch made under them starts nothing.
    int inputHold = 0;
    bool IsInputHeld() const { return inputHold > 0; }
    // The stage to play; 0 or less plays the player's next stage (developer starts set it).
    int playStageID = 0;
    // Headless play: block motion orders complete at once, the timed state changes apply at once
    // and each timed wait of a routine ends at the next frame, so a turn takes a handful of
    // frames. The rules and the order in which they run stay the same.
    bool instant = false;
    BoardWait Wait(double seconds) const { return {seconds, instant}; }
    // Something shows this board (the stage screen): its blocks and cells play their effects and
    // sounds. A headless board shows nothing and looks for neither.
    bool shown = true;
    void PlaySE(const std::string& name) const;
    // The break effect of that name, or none (also on a board nothing shows).
    TemplateRef FindBreakEffect(const std::string& name) const;

    // --- the state machine
    void PuzzleUpdate();
    void ChangePuzzleState(PuzzleState state);
    bool CheckPuzzleState(PuzzleState state) const { return puzzleState == state; }
    // Applies the state when the time is up, whatever happened meanwhile (never cancelled by the
    // play; a new play drops it).
    void SetPuzzleStateAfterTheTime(PuzzleState state, double seconds);
    void ResetInputBlock();
    bool IsBlockMoving() const;
    void MakedNumClear();

    // --- set-up
    eng::Routine PuzzleStart();
    // One cell per frame, then isInitialized.
    eng::Routine Initialize();
    // Every cell at once (tests, tools).
    void CreateAllSlots();
    // The stage's rows (turns, generation, goals, gauge, events, music) and its board file;
    // none when the row or the file is missing.
    std::optional<StageGrid> LoadStageData();
    // Takes a stage row: turns, generation row, goals, gauge, events, music.
    void SetStageRow(const StageData& row, int goalStageID, int eventStageID);
    // Steps 3 to 6 of the set-up: cells and blocks from the grid, padding, bosses, LOADING.
    void SetupBoard(const StageGrid& grid);
    // Step 3 alone: cell states and blocks from the grid (1001 drawn, 0 or less and 1000 left
    // empty); the bosses placed are added to `bossCells` for FormChunks.
    void PlaceGrid(const StageGrid& grid, std::vector<BlockRef>& bossCells);
    // Big blocks joined into chunks, each boss's formation built.
    void FormChunks(std::vector<BlockRef>& bossCells);
    void CreateGeneratePercent();
    // Why a generation row cannot be used ("" when it can): no blocks, or a weight below 0 or
    // absurdly large.
    static std::string GenerationRowProblem(const GenerateData& row);
    // It draws one plain colour only.
    static bool IsOneColour(const GenerateData& row);
    // Passes the last start-board padding took (0: the board had no match).
    int paddingPasses = 0;
    int GenerateBlock();
    // The entry a draw r (0..100) picks: the first whose range holds it, else the last entry.
    int GenerateBlockFrom(int r) const;
    BlockBase* CreateBlock(int id, eng::Vec2 localPos);
    BlockBase* CreateBlock(int id, int x, int y);
    BlockBase* CreateBlockInSlot(int id, int x, int y);
    // Every block in a match (a line or a square) drawn again from the generation row, pass after
    // pass (bounded), then what still matches recoloured (logged).
    void PaddingRandumBlock();
    // The same padding kept to the cells of `open` (the stage editor's start fill): each empty one
    // gets `draw()`, and only blocks on those cells are drawn again or recoloured (from
    // `colours`); blocks elsewhere stay as they are, even in a match of their own.
    void FillOpenCells(const BoardScan::CellSet& open, const std::function<int()>& draw,
                       const std::vector<int>& colours);

    // --- touch input, swap, combination
    // This frame's presses and releases on the board, given by its pointer target.
    void TakePointerEvent(const eng::Input::PointerEvent& e) { pointerEvents_.push_back(e); }
    Direction GetInput();
    // A move taken at the next READY (or ITEM) step in place of the touch input.
    void QueueMove(const Move& move);
    bool HasQueuedMove() const { return queuedMove_.has_value(); }
    // The moves the board takes now: swaps that match or combine, taps on tap blocks, and the uses
    // of the items its provider holds (a hammer on a block or a cell state, a column or a row, one
    // shuffle). Empty unless the board waits in READY.
    void ListMoves(std::vector<Move>& out);
    // The swap of (x, y) with its neighbour in `d` would be taken: both blocks swappable where
    // they stand, and the swap matches or combines.
    bool IsSwapMove(int x, int y, Direction d);
    bool InputSwap();
    Process UpdateSwap();
    bool CheckCombineBlock(BlockBase* first, BlockBase* second, Direction direction);
    // The combined block's id and sound, or 0 when the pair does not combine.
    static std::pair<int, const char*> CombineResult(BlockEffect first, BlockEffect second);

    // --- matching
    bool CanMatchBlock(BlockBase* b) const;
    std::vector<BlockBase*> FindMatchHorizontal(int x, int y) const;
    std::vector<BlockBase*> FindMatchVertical(int x, int y) const;
    std::vector<BlockBase*> FindMatchSquare(int x, int y, bool first) const;
    bool DoMatchPoint(int x, int y);
    bool DoMatchAll();
    std::vector<BlockBase*> FindMatchAll() const;
    // The same as cells, without allocating (the start board's padding).
    void FindMatchAll(BoardScan::CellList& out);
    // The board as the scans read it, taken at the start of each scan.
    const BoardScan& scan() const { return scan_; }
    BoardScan& TakeScan() {
        scan_.Take(*this);
        return scan_;
    }

    // --- breaking
    void BreakBlock(BlockBase* b);
    // True only when it hit, down-graded or cleared something.
    bool BreakListUpdate();
    bool BreakSlot(BlockBase* b);
    void ApplyBlockEffect(BlockBase* b);
    void BlockEffectTarget(BlockSlot* cell);
    bool IsEffectTargetBlock(BlockBase* b);
    void BreakVertical(BlockBase* block, BlockSlot* cell);
    void BreakHorizontal(BlockBase* block, BlockSlot* cell);
    void BreakCross(BlockBase* b);
    void BreakBomb(BlockBase* b);
    void BreakMirror(BlockBase* b);
    void BreakDestroyer(BlockBase* b);
    void ForcedBreakBlock(BlockBase* b);
    static BoardShakeForce ShakeStrength(BlockEffect effect);

    // --- falling
    // True when it moved or made a block.
    bool FallBlock();
    // One frame of falling (FALL's step): true while blocks still move.
    bool FallStep();
    BlockSlot* FindFallBlock(int x, int y);
    void SetBlockPosition(BlockBase* block, int x, int y, bool force);

    // --- the rule objects, called directly
    int CheckTsumi();
    void TsumiProcess();
    void CheckTurnEndEffect();
    void UpdateIncreaseChunk();
    void CheckNewIncreaseChunk(BlockBase* b);
    void DeleteIncrease(BlockBase* b);
    void BlockIncrease(BlockBase* b);
    void SetBigBlockChunk();
    void CreateChunkFormation(BlockBase* b);
    // Every hurt boss acts in turn; needBossEffect is cleared when they are done.
    void ApplyBossEffect();
    // A boss cell's effect fired by the dispatcher (move, warp, drop): once per boss and step.
    void FireBossEffect(BlockBase* b);
    // The tap in ITEM: the block under it, or the empty cell. Without an item provider (no item
    // bar, no stock) nothing can be used.
    void ApplyItemEffect(BlockBase* b, BlockSlot* cell);
    void CreateHelpItem();
    // Takes the score into the stars and shows the gauge.
    void UpdateStarGauge();

    // The item bar (or a headless stock); `alive` tells when it is gone.
    void SetItemProvider(ItemProvider* provider, std::shared_ptr<eng::LifeToken> alive);
    ItemProvider* itemProvider() const;

    // --- queries
    BlockSlot* SlotAt(int x, int y) const {
        if (x < 0 || x >= W || y < 0 || y >= H) return nullptr;
        return slots[static_cast<size_t>(x)][static_cast<size_t>(y)].Get();
    }
    // The block linked to the cell, or null (also off the board).
    BlockBase* BlockAt(int x, int y) const {
        BlockSlot* s = SlotAt(x, y);
        return s ? s->GetBlock() : nullptr;
    }
    // The cell a block stands in, or the one it stood in last (a block that broke without a
    // cell), or null.
    BlockSlot* CellOf(const BlockBase* b) const;

    // The frame's pointer events are forgotten at its end, read or not.
    void LateUpdate() override { pointerEvents_.clear(); }

    // The board for a dump or a script: {"puzzleState", "turnLimit", "score", "stageID",
    // "board": [{"x", "y", "block" (id or -1), "slot" (state id or -1), "cx", "cy"}]}, cells x
    // outer, y inner; cx, cy is the cell's centre in canvas units (origin top-left, y down).
    nlohmann::ordered_json DumpBoard() const;

    // --- a headless board's state
    // Empties the board for a new set-up: every block back to the pool, cell states gone, the
    // counters, goals and stars reset, pending timers and routines of the old play dropped.
    void ClearBoard();
    // A plain copy of a still board (READY, nothing moving), and its return; false (logged) when
    // the board is not still or the copy does not fit it.
    bool TakeSnapshot(BoardSnapshot& out) const;
    bool RestoreSnapshot(const BoardSnapshot& snapshot);

private:
    void UpdateReady();
    void UpdateDelete();
    void UpdateTurnEnd();
    void CreateSlot(int x, int y);
    void ChainReaction(BlockBase* matched);
    void FreeSpecialCell(int x, int y);
    void LinkBlock(BlockSlot* cell, BlockBase* b);
    bool CanJoinMatch(BlockBase* b, ElementType color) const;
    // The padding's passes over `open`: true when no match holds a block of `open` at the end.
    bool PaddingCells(const BoardScan::CellSet& open, const std::function<int()>& draw);
    void RecolourLeftoverMatches(const BoardScan::CellSet& open, const std::vector<int>& colours);
    void CombineCompleted(BlockRef first, BlockRef second, int combinedID);
    void CreateCombineEffect(int x, int y);

    void ResetPlay();
    // The swipe or tap to take: from the queued move, else from the touch input.
    bool TakeInput(int& x, int& y, Direction& g);

    // A timed change to FALL is owed once the board is still (the DELETE step).
    bool pendingFall_ = false;
    // Falls since the turn began (bounded by kMaxCascades).
    int cascades_ = 0;
    BoardScan scan_;
    std::optional<Move> queuedMove_;
    std::vector<eng::Input::PointerEvent> pointerEvents_;
    // Counts link changes, so a fall pass tells whether it did anything.
    uint64_t linkChanges_ = 0;
    // Bumped by a new play: timed changes of the old one are dropped.
    uint32_t playEpoch_ = 0;
    BossActions::Fired bossFired_;
    ItemProvider* itemProvider_ = nullptr;
    std::weak_ptr<eng::LifeToken> itemProviderAlive_;
};

// Builds the board object: layers for cells, blocks and cell states, the block pool and the
// PuzzleMain on it, at the board's place on the canvas, with the cell and block templates given
// (pictures for the screen, bare ones headless). `parent` may be null.
PuzzleMain* BuildBoard(eng::World& world, eng::Object* parent, TemplateRef cellTemplate, TemplateRef blockTemplate);
// The board of the stage screen, its cells and blocks with their pictures.
PuzzleMain* BuildPuzzleBoard(eng::World& world, eng::Object* parent);
// Registers "Puzzle/Board", "Puzzle/BlockSlot" and "Puzzle/Block".
void RegisterPuzzleTemplates();
