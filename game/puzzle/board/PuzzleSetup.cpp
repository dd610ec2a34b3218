// Stage set-up: the cells, the stage's rows and board file, generated blocks, the start-board
// padding, and the block factory every step uses.
#include <algorithm>

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Block.h"
#include "input/Collider2D.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "render/Sprite.h"
#include "ui/Image.h"

namespace {

// The board of a stage played in debug mode: its row, goals and gauge; its events are stage 1's.
constexpr int kDebugStageRowID = 99999;
constexpr int kDebugStageEventID = 1;

// Used when a stage has no generation row (or an empty one).
GenerateData PlainColours() {
    // The two lists run in parallel, one weight per block ID. Five weights of 20 sum to 100, so
    // with this row each roll from 0 to 100 falls in some interval and the fallback to the last
    // entry isn't needed.
    GenerateData g;
    g.key = "(plain colours)";
    g.list = {1, 2, 3, 4, 5};
    g.perList = {20, 20, 20, 20, 20};
    return g;
}

}  // namespace

// Builds the empty board object: three layers, a block pool and a PuzzleMain wired to them through
// handles. Both templates are moved in. No cell exists yet; Initialize or CreateAllSlots must run
// before a grid can be placed.
PuzzleMain* BuildBoard(eng::World& world, eng::Object* parent, TemplateRef cellTemplate, TemplateRef blockTemplate) {
    eng::Object* root = world.CreateObject("PuzzleBoard", parent);
    root->transform.size = {PuzzleLayout::kBlockSize * Config::FIELD_WIDTH,
                            PuzzleLayout::kBlockSize * Config::FIELD_HEIGHT};
    root->SetWorldPosition(PuzzleLayout::kBoardCentre);
    // Drawn in this order: cell tiles, blocks, cell states.
    eng::Object* slotLayer = world.CreateObject("Slots", root);
    eng::Object* blockLayer = world.CreateObject("Blocks", root);
    eng::Object* stateLayer = world.CreateObject("SlotStates", root);
    auto* pool = world.CreateObject("BlockPool", root)->AddComponent<ObjectPool>();
    pool->PooledObject = std::move(blockTemplate);
    auto* main = root->AddComponent<PuzzleMain>();
    main->slotParent = slotLayer->handle();
    main->blockParent = blockLayer->handle();
    main->slotStateParent = stateLayer->handle();
    main->blockSlot = std::move(cellTemplate);
    main->blockPool = eng::HandleOf(pool);
    return main;
}

// Builds one cell from the template, ties it to its field position and this board, and stores its
// handle in slots. If the template builds nothing, the handle is left as it was, which is why
// PlaceGrid and FillOpenCells test SlotAt before using a cell.
void PuzzleMain::CreateSlot(int x, int y) {
    eng::Object* cellObject = blockSlot.Build(world(), slotParent.Get());
    if (!cellObject) {
        Loggeer::ErrorLog("PuzzleMain: the cell template \"" + blockSlot.Describe() + "\" built nothing");
        return;
    }
    cellObject->transform.position = PuzzleLayout::ToTransform(PuzzleLayout::CellLocal(x, y));
    cellObject->transform.scale = {1, 1};
    cellObject->transform.size = {blockSize, blockSize};
    auto* cell = cellObject->GetComponent<BlockSlot>();
    if (!cell) {
        Loggeer::ErrorLog("PuzzleMain: the cell template has no BlockSlot; one is added");
        cell = cellObject->AddComponent<BlockSlot>();
    }
    cell->fieldX = x;
    cell->fieldY = y;
    cell->puzzleMain = HandleAs<PuzzleMain>();
    slots[static_cast<size_t>(x)][static_cast<size_t>(y)] = eng::HandleOf(cell);
    // A checkerboard of the two plain tiles.
    if (auto* tile = cellObject->GetComponent<eng::Image>())
        tile->sprite = eng::LoadSprite((x + y) % 2 ? "Slots/slot_normal_b" : "Slots/slot_normal_a");
    // States draw above the blocks, on their own layer; the layers share the board's origin.
    if (eng::Image* state = cell->slotStateImage.Get(); state && slotStateParent) {
        // The state image leaves its cell's object here, so it no longer follows the cell's
        // transform. The position is copied across for that reason, and it fits only because both
        // layers share one origin.
        state->gameObject().SetParent(slotStateParent.Get());
        state->gameObject().transform.position = cellObject->transform.position;
    }
}

// Makes one cell per frame, column by column, to spread the cost of building. isInitialized turns
// true only after the last cell, so until then the board may be partly built. CreateAllSlots does
// the same work in a single call.
eng::Routine PuzzleMain::Initialize() {
    blockSize = PuzzleLayout::kBlockSize;
    breakList.clear();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            CreateSlot(x, y);
            co_await eng::NextFrame();
        }
    isInitialized = true;
}

void PuzzleMain::CreateAllSlots() {
    blockSize = PuzzleLayout::kBlockSize;
    // Cleared before any cell is made, so no entry from an earlier board is carried into this one.
    breakList.clear();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) CreateSlot(x, y);
    isInitialized = true;
}

eng::Routine PuzzleMain::PuzzleStart() {
    // The cells must all stand before SetupBoard, because PlaceGrid skips any position without a
    // cell and its block would be lost.
    co_await Initialize();
    std::optional<StageGrid> grid = LoadStageData();
    // No row or no file: the board stays empty, and the screen takes the player home.
    if (!grid) co_return;
    SetupBoard(*grid);
}

// Picks the stage, applies its row through SetStageRow, then reads and parses the board file. A
// missing row returns before anything but stageID is changed; a missing file returns after the
// row's turn limit, goals and gauge are already set.
std::optional<StageGrid> PuzzleMain::LoadStageData() {
    stageID = playStageID > 0 ? playStageID : UserData::GetNextStageID();
    bool debug = UserData::debugFrag;
    int rowID = debug ? kDebugStageRowID : stageID;
    const StageData* row = Stage::GetData(rowID);
    if (!row) {
        Loggeer::ErrorLog("PuzzleMain: no stage row " + std::to_string(rowID));
        Loggeer::DebugLogTextRed("そんなもの無いよ " + std::to_string(stageID));
        return std::nullopt;
    }
    SetStageRow(*row, rowID, debug ? kDebugStageEventID : stageID);
    // In debug mode the row is the fixed debug one, but the file is still chosen by stageID. With
    // stageID 12, the row is 99999, the events are those of stage 1 and the file name ends in 12.
    std::string path = Config::STAGE_DATA_PATH + (debug ? std::to_string(stageID) : row->puzzleDataFile);
    std::optional<std::string> text = eng::LoadText(path);
    if (!text) {
        Loggeer::DebugLogTextRed("そんなもの無いよ " + std::to_string(stageID));
        return std::nullopt;
    }
    return StageBoardFile::Parse(*text, path);
}

// Takes the row as the current stage and hands its parts to the UI, goals, gauge and events. The
// goal and event IDs are passed separately because debug play takes them from different stages.
void PuzzleMain::SetStageRow(const StageData& row, int goalStageID, int eventStageID) {
    stageData = row;
    turnLimit = row.turnLimit;
    // Played as it stands (the first READY ends it), but the row is wrong.
    if (row.turnLimit <= 0)
        Loggeer::ErrorLog("PuzzleMain: stage " + std::to_string(row.stageID) + " has a turn limit of " +
                          std::to_string(row.turnLimit) + "; a bad stage row, the stage fails at once");
    // A stage of exactly 10 turns shows the warning at once.
    ui.SetTurnText(turnLimit, true);
    const GenerateData* generation = StageGenerate::GetBlockData(row.generateDataKey);
    // Checked before the row is copied, so a refused row never reaches generateData. An empty
    // string means the row can be used; a missing row also gives an empty string, so the pointer
    // is tested as well.
    const std::string problem = generation ? GenerationRowProblem(*generation) : "";
    if (generation && problem.empty()) {
        generateData = *generation;
    } else {
        if (!generation)
            Loggeer::ErrorLog("PuzzleMain: stage " + std::to_string(row.stageID) + " has no generation row \"" +
                              row.generateDataKey + "\"; the plain colours are used");
        else
            Loggeer::ErrorLog("PuzzleMain: stage " + std::to_string(row.stageID) + ": generation row \"" +
                              row.generateDataKey + "\" " + problem + "; refused, the plain colours are used");
        generateData = PlainColours();
    }
    if (IsOneColour(generateData))
        Loggeer::ErrorLog("PuzzleMain: stage " + std::to_string(row.stageID) + ": generation row \"" +
                          generateData.key + "\" draws one colour only; its refills match again and again");
    // Must follow the choice of generateData above: the intervals match its list by index, and old
    // ones would pair rolls with the wrong blocks.
    CreateGeneratePercent();
    victoryChecker.SetVictoryData(goalStageID);
    starGauge.SetStarGaugeData(row.starBorder, row.stageID);
    ui.SetStarGaugeData(row);
    stageEventController.SetData(eventStageID);
    if (shown) PuzzleEffectController::PlayBGM(row.bgm_file, true);
}

// The order matters. Padding may replace blocks the grid placed, so chunks are formed only
// afterwards, from the blocks that stay. The state changes last, once the board is complete.
void PuzzleMain::SetupBoard(const StageGrid& grid) {
    std::vector<BlockRef> bossCells;
    PlaceGrid(grid, bossCells);
    PaddingRandumBlock();
    FormChunks(bossCells);
    ChangePuzzleState(PuzzleState::LOADING);
}

// Fills the cells from the grid, and collects boss blocks in bossCells for FormChunks and plain
// blocks on normal cells in helpItemTarget. The latter holds coordinates, not blocks, so padding
// can swap a block without leaving a dead reference there.
void PuzzleMain::PlaceGrid(const StageGrid& grid, std::vector<BlockRef>& bossCells) {
    helpItemTarget.clear();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            BlockSlot* cell = SlotAt(x, y);
            if (!cell) continue;
            const StageCell& c = grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (y == H - 1) cell->isBlockCreate = true;
            // Set before the block is made, since the IsSlotNormal test below depends on the
            // cell's state.
            cell->SetSlotData(c.slotID);
            BlockBase* b = nullptr;
            // 0 or less is an empty cell like 1000 (the editor writes -1; unnamed cells are 0).
            if (c.blockID > 0 && c.blockID < BlockInfo::EMPTY_BLOCK_ID) {
                if (!Block::GetBlockData(c.blockID)) {
                    Loggeer::ErrorLog("PuzzleMain: stage board names block " + std::to_string(c.blockID) + " at " +
                                      std::to_string(x) + "," + std::to_string(y) + ", which has no row; left empty");
                    continue;
                }
                b = CreateBlockInSlot(c.blockID, x, y);
                if (b && b->IsIncrease()) CheckNewIncreaseChunk(b);
                if (b && b->IsBossBlock()) bossCells.emplace_back(b);
            } else if (c.blockID == BlockInfo::RANDOM_BLOCK_ID) {
                b = CreateBlockInSlot(GenerateBlock(), x, y);
            } else {
                continue;
            }
            if (b && BlockInfo::IsNormalBlockID(b->GetBlockID()) && cell->IsSlotNormal())
                helpItemTarget.emplace_back(x, y);
        }
}

// Boss blocks come as references taken during PlaceGrid, and padding has run since. Each is looked
// up again, and one that no longer resolves is skipped.
void PuzzleMain::FormChunks(std::vector<BlockRef>& bossCells) {
    SetBigBlockChunk();
    for (BlockRef& ref : bossCells)
        if (BlockBase* b = ref.Get()) CreateChunkFormation(b);
}

// Returns the end of a log sentence, such as "has no blocks", or an empty string for a usable row.
// A perList shorter than list is accepted, because the missing weights count as 0 later.
std::string PuzzleMain::GenerationRowProblem(const GenerateData& row) {
    if (row.list.empty()) return "has no blocks";
    for (int weight : row.perList)
        if (weight < 0 || weight > kMaxGenerationWeight)
            return "has a weight of " + std::to_string(weight) + " (0 to " + std::to_string(kMaxGenerationWeight) +
                   " allowed)";
    return "";
}

// List {3, 4} with weights {100, 0} gives true, since the 4 is skipped. Any drawable block that is
// not a plain colour, or a second colour, gives false.
bool PuzzleMain::IsOneColour(const GenerateData& row) {
    // Only the plain colours make lines; a row drawing a single one of them, and nothing else
    // that could be drawn, refills with matches.
    int colour = 0;
    for (size_t j = 0; j < row.list.size(); ++j) {
        int weight = j < row.perList.size() ? row.perList[j] : 0;
        // The first entry counts even at weight 0: its interval is (0, 0), and GenerateBlockFrom
        // still picks it on a roll of 0. A later entry of weight 0 shares its bound with the entry
        // before it, which is found first.
        if (weight <= 0 && j > 0) continue;
        if (!BlockInfo::IsNormalBlockID(row.list[j])) return false;
        if (colour != 0 && colour != row.list[j]) return false;
        colour = row.list[j];
    }
    return colour != 0;
}

// Turns the weights into running intervals, one per list entry. Weights 30, 50, 20 become (0, 30),
// (30, 80), (80, 100). Must be called again whenever generateData changes.
void PuzzleMain::CreateGeneratePercent() {
    generatePercent.clear();
    // 64 bits: the weights are checked when the row is taken, but a sum of many must not wrap.
    int64_t sum = 0;
    for (size_t j = 0; j < generateData.list.size(); ++j) {
        int64_t weight = j < generateData.perList.size() ? generateData.perList[j] : 0;
        generatePercent.emplace_back(sum, sum + weight);
        sum += weight;
    }
}

// Draws one block ID from the stage's row. With an empty list it stores the plain colours and
// their intervals, so the error is logged once and later draws go straight through.
int PuzzleMain::GenerateBlock() {
    if (generateData.list.empty()) {
        Loggeer::ErrorLog("PuzzleMain: no generation row; the plain colours are used");
        generateData = PlainColours();
        CreateGeneratePercent();
    }
    return GenerateBlockFrom(eng::GameRng().Range(0, 101));
}

// Maps a given roll to a block without drawing a random number, so the same roll and row give the
// same ID. An empty list is the exception and falls back to a random plain block.
int PuzzleMain::GenerateBlockFrom(int r) const {
    if (generateData.list.empty()) return BlockInfo::RandomNormalBlock();
    // Both ends are inclusive and the first hit wins. With (0, 30) and (30, 80), a roll of 30
    // gives the first block and 31 the second.
    for (size_t j = 0; j < generatePercent.size() && j < generateData.list.size(); ++j)
        if (generatePercent[j].first <= r && r <= generatePercent[j].second) return generateData.list[j];
    // Weights summing to less than 100 leave draws without an entry.
    return generateData.list.back();
}

// Takes a block from the pool and sets it up at a local position, but links it to no cell;
// CreateBlockInSlot does that. Returns null when there is no pool or the pool gives nothing, so
// callers must test the result.
BlockBase* PuzzleMain::CreateBlock(int id, eng::Vec2 localPos) {
    ObjectPool* pool = blockPool.Get();
    if (!pool) {
        Loggeer::ErrorLog("PuzzleMain: no block pool");
        return nullptr;
    }
    BlockBase* b = pool->Place<BlockBase>(0, 0);
    if (!b) return nullptr;
    b->puzzleMain = HandleAs<PuzzleMain>();
    eng::Object& o = b->gameObject();
    // Parent, scale and sizes are set on every call, so a pooled object does not depend on what
    // its last use left behind. The parent changes only if it differs.
    if (eng::Object* layer = blockParent.Get(); layer && o.parent() != layer) o.SetParent(layer);
    o.transform.scale = {1, 1};
    o.transform.size = {blockSize, blockSize};
    if (auto* collider = o.GetComponent<eng::BoxCollider2D>()) collider->size = {blockSize, blockSize};
    b->SetPos(localPos);
    b->SetBlockData(id, false);
    return b;
}

BlockBase* PuzzleMain::CreateBlock(int id, int x, int y) { return CreateBlock(id, PuzzleLayout::CellLocal(x, y)); }

// Puts a new block in a cell, replacing what stands there. Pointers to the old block must not be
// used after this call. Returns null without a cell, or when no block could be made, by which time
// the old one is already broken.
BlockBase* PuzzleMain::CreateBlockInSlot(int id, int x, int y) {
    BlockSlot* cell = SlotAt(x, y);
    if (!cell) return nullptr;
    // Broken before the new block is linked, so this step deals with the old block alone.
    if (BlockBase* old = cell->GetBlock()) ForcedBreakBlock(old);
    BlockBase* b = CreateBlock(id, x, y);
    if (!b) return nullptr;
    LinkBlock(cell, b);
    b->SetPos(PuzzleLayout::CellLocal(x, y));
    return b;
}

// Sets both sides of the link, cell to block and block to cell. A null block empties the cell, and
// that counts as a link change too.
void PuzzleMain::LinkBlock(BlockSlot* cell, BlockBase* b) {
    if (!cell) return;
    ++linkChanges_;
    cell->block = eng::HandleOf(b);
    if (b) b->SetSlot(cell);
}

// Redraws matching cells over the whole board until none match, so play does not open with a ready
// match. If the passes run out, it recolours one cell at a time.
void PuzzleMain::PaddingRandumBlock() {
    BoardScan::CellSet all;
    all.set();
    if (PaddingCells(all, [this] { return GenerateBlock(); })) return;
    std::vector<int> ids;
    // Keeps each ID once, in list order, and only if it has a block row: {1, 2, 2, 3} gives {1, 2,
    // 3}. Weights are not looked at.
    for (int id : generateData.list)
        if (Block::GetBlockData(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    RecolourLeftoverMatches(all, ids);
}

// Fills the empty cells in `open` with drawn blocks, then breaks matches there as the start-board
// padding does. Blocks already standing in `open` may be replaced too; those outside it are left
// alone.
void PuzzleMain::FillOpenCells(const BoardScan::CellSet& open, const std::function<int()>& draw,
                               const std::vector<int>& colours) {
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (open.test(static_cast<size_t>(BoardScan::Index(x, y))) && SlotAt(x, y) && !BlockAt(x, y))
                CreateBlockInSlot(draw(), x, y);
    if (!PaddingCells(open, draw)) RecolourLeftoverMatches(open, colours);
}

// Each pass finds all matches and redraws their open cells. Returns true once no match touches
// `open`. paddingPasses counts the passes that had to redraw, so a board without such matches
// leaves it at 0.
bool PuzzleMain::PaddingCells(const BoardScan::CellSet& open, const std::function<int()>& draw) {
    BoardScan::CellList matched;
    paddingPasses = 0;
    for (int pass = 0; pass < kPaddingPasses; ++pass) {
        FindMatchAll(matched);
        // A match of blocks outside `open` alone is not this padding's to break.
        if ((matched.in & open).none()) return true;
        ++paddingPasses;
        for (int i = 0; i < matched.size; ++i) {
            const int c = matched.at[static_cast<size_t>(i)];
            if (open.test(static_cast<size_t>(c))) CreateBlockInSlot(draw(), BoardScan::X(c), BoardScan::Y(c));
        }
    }
    // The loop looks before it redraws, so the result of the last redraw has not been checked yet.
    FindMatchAll(matched);
    return (matched.in & open).none();
}

// Walks the cells that matched at the start and tries the given colours on each until it is in no
// match. Slower than a pass, since every try scans the board again, but it does not rely on luck.
void PuzzleMain::RecolourLeftoverMatches(const BoardScan::CellSet& open, const std::vector<int>& colours) {
    BoardScan::CellList matched;
    FindMatchAll(matched);
    if ((matched.in & open).none()) return;
    Loggeer::ErrorLog("PuzzleMain: the start board of stage " + std::to_string(stageID) + " still matches after " +
                      std::to_string(kPaddingPasses) + " passes; recolouring");
    // Kept apart from `matched`, which the loop below is still walking; scanning into the same
    // list would change it underfoot.
    BoardScan::CellList now;
    auto inMatch = [&](int x, int y) {
        FindMatchAll(now);
        return BlockAt(x, y) && now.in.test(static_cast<size_t>(BoardScan::Index(x, y)));
    };
    for (int i = 0; i < matched.size; ++i) {
        const int c = matched.at[static_cast<size_t>(i)];
        if (!open.test(static_cast<size_t>(c))) continue;
        const int x = BoardScan::X(c), y = BoardScan::Y(c);
        BlockBase* current = BlockAt(x, y);
        // An earlier recolour may have broken this match already. In a line of three, changing the
        // first cell frees the other two, and they keep their colour.
        if (!current || !inMatch(x, y)) continue;
        // The ID is saved now because the first try below breaks this block, and it may have to be
        // made again at the end.
        int original = current->GetBlockID();
        bool fixed = false;
        for (int id : colours) {
            if (id == original) continue;
            CreateBlockInSlot(id, x, y);
            if (!inMatch(x, y)) {
                fixed = true;
                break;
            }
        }
        // No colour helps here: keep what the pass drew.
        if (!fixed) CreateBlockInSlot(original, x, y);
    }
}
