/*
 * Runs a puzzle board without a screen: it loads small in-memory tables, fills the board from text
 * and advances it one frame at a time. SetUp builds the board and hooks its callbacks so that what
 * it reports lands in the fixture's lists. A test then calls Board, which turns text into a grid
 * through Grid and IdOf and enters READY, sends touches with Swipe or Tap, and waits with Settle.
 * Frames pass only through Step, which the touch and waiting helpers call, so the board stands
 * still between those calls.
 */
#include "PuzzleFixture.h"
#include "app/RunState.h"

#include "foundation/save/UserData.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageGenerate.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "puzzle/board/PuzzleLayout.h"

namespace {

// Every id that IdOf returns, apart from the empty marker 1000, needs a row here. The downGradeID
// column names the block that a destroying hit leaves behind, with -1 for none: 503 turns into
// 502, that into 501, and 501 is simply destroyed. Rows 520 and 599 are there for their hit
// points, 2 and 0.
constexpr const char* kBlocks =
    "blockID,blockName,fileName,elementType,breakType,effectTiming,blockEffect,isMatch,isSwap,isFall,hitPoint,"
    "downGradeID,breakEffectName,breakSEName,damageEffectName,damageSEName\n"
    "1,Red,block_red,0,0,0,0,true,true,true,1,-1,eff_break_normal,pz_block_break,,\n"
    "2,Blue,block_blue,1,0,0,0,true,true,true,1,-1,eff_break_normal,pz_block_break,,\n"
    "3,Yellow,block_yellow,2,0,0,0,true,true,true,1,-1,eff_break_normal,pz_block_break,,\n"
    "4,Green,block_green,3,0,0,0,true,true,true,1,-1,eff_break_normal,pz_block_break,,\n"
    "5,Purple,block_purple,4,0,0,0,true,true,true,1,-1,eff_break_normal,pz_block_break,,\n"
    "6,Orange,block_orange,5,0,0,0,true,true,true,1,-1,eff_break_normal,pz_block_break,,\n"
    "7,Inert,block_random,6,0,0,0,false,true,true,1,-1,,,,\n"
    "10,Bomb,block_bomb,6,4,1,7,false,true,true,1,-1,eff_break_bomb,pz_bomb,,\n"
    "11,RocketH,block_rocket_h,6,4,1,3,false,true,true,1,-1,eff_break_rocket_h,pz_rocket,,\n"
    "12,RocketV,block_rocket_v,6,4,1,1,false,true,true,1,-1,eff_break_rocket_v,pz_rocket,,\n"
    "13,Cross,block_cross,6,4,1,5,false,true,true,1,-1,eff_break_cross,pz_cross,,\n"
    "14,MirrorRed,block_mirror_red,0,4,1,9,false,true,true,1,-1,eff_break_mirror,pz_mirror,,\n"
    "50,BigBomb,block_bigbomb,6,4,1,8,false,true,true,1,-1,eff_break_bigbomb,pz_bomb,,\n"
    "51,RocketBombV,block_rocketbomb_v,6,4,1,2,false,true,true,1,-1,eff_break_rocket_v,pz_rocket,,\n"
    "52,RocketBombH,block_rocketbomb_h,6,4,1,4,false,true,true,1,-1,eff_break_rocket_h,pz_rocket,,\n"
    "53,CrossBomb,block_crossbomb,6,4,1,6,false,true,true,1,-1,eff_break_crossbomb,pz_bomb,,\n"
    "54,Destroyer,block_destroyer,6,4,1,10,false,true,true,1,-1,eff_break_destroyer,pz_mirror,,\n"
    "101,Vase,block_vase,6,2,3,0,false,false,true,1,-1,,,,\n"
    "102,Amaryllis,block_amaryllis,6,3,0,0,false,true,true,1,-1,eff_break_amaryllis,pz_amaryllis_get,,\n"
    "301,Jelly,block_jelly,6,1,0,11,false,false,false,1,-1,eff_break_jelly,pz_jelly_break,,\n"
    "501,BoxLv1,block_box_lv1,6,1,0,0,false,false,false,1,-1,eff_break_box,pz_box_break,eff_damage_box,pz_block_"
    "damage\n"
    "502,BoxLv2,block_box_lv2,6,1,0,0,false,false,false,1,501,eff_break_box,pz_box_break,eff_damage_box,pz_block_"
    "damage\n"
    "503,BoxLv3,block_box_lv3,6,1,0,0,false,false,false,1,502,eff_break_box,pz_box_break,eff_damage_box,pz_block_"
    "damage\n"
    "504,Stone,block_stone,6,2,0,0,false,false,false,1,-1,,,,\n"
    "505,BalloonRed,block_balloon_red,0,1,0,0,false,true,true,1,-1,eff_break_balloon,pz_balloon_break,,\n"
    "520,ChainTwo,block_balloon_red,0,1,0,0,false,true,true,2,-1,eff_break_balloon,pz_balloon_break,,\n"
    "599,BottomZero,block_amaryllis,6,3,0,0,false,true,true,0,-1,,,,\n"
    "666,HellLantern,block_hell_lantern,6,4,1,12,false,false,true,1,-1,eff_break_hell,pz_hell,,\n";

// Ice allows everything, and the other rows each turn off what they are named for in tests: rope
// stops swap and fall, mochi only the fall, ofuda only effects. Rope is also the one row with
// break type 1, the chain type.
constexpr const char* kSlots =
    "id,name,fileName,breakType,isMatch,isSwap,isFall,isEffect,downGradeID,breakEffectName,breakSEName\n"
    "1,Ice,slot_ice,0,true,true,true,true,-1,eff_break_ice,pz_slot_break\n"
    "2,Rope,slot_rope,1,true,false,false,true,-1,eff_break_rope,pz_slot_break\n"
    "4,Mochi,slot_mochi,0,true,true,false,true,-1,eff_break_mochi,pz_slot_break\n"
    "5,Ofuda,slot_ofuda,0,true,true,true,false,-1,eff_break_ofuda,pz_slot_break\n";

// The ids in list and the shares in perList pair up by position, so both need the same number of
// entries: gen_4colors gives ids 1 to 4 a share of 25 each.
constexpr const char* kGeneration =
    "key,list,perList\n"
    "inert,7,100\n"
    "gen_4colors,1;2;3;4,25;25;25;25\n"
    "gen_red,1,100\n";

}  // namespace

// The tables are loaded before any cell or block is made from their rows. The fixed seed makes a
// case draw the same random numbers in each run, whatever ran before it.
void PuzzleFixture::SetUp() {
    RunState::Reset();
    eng::World::SetCurrent(&world);
    Block::LoadFromCsv(kBlocks);
    SlotData::LoadFromCsv(kSlots);
    StageGenerate::LoadFromCsv(kGeneration);
    eng::GameRng().Seed(20240601);
    driver = world.CreateObject("Driver")->AddComponent<PuzzleDriver>();
    main = BuildPuzzleBoard(world, nullptr);
    driver->main = main;
    // These callbacks only record, so a test can compare the whole sequence of calls without a
    // HUD. They capture the fixture itself, which has to be alive whenever the board calls them.
    main->ui.shakeBoard = [this](BoardShakeForce f) { shakes.push_back(f); };
    main->ui.setTurnText = [this](int t, bool a) { turnTexts.emplace_back(t, a); };
    // Keeps the score at the moment of the call, not the gauge that is passed in.
    main->ui.updateStarGauge = [this](const StarGauge&) { gauges.push_back(main->score); };
    main->victoryChecker.shown.counted = [this](VictoryTarget target, int id) {
        (target == VictoryTarget::Block ? checkedBlocks : checkedSlots).push_back(id);
    };
    main->stageEventController.checkTrigger = [this](int t) { triggers.push_back(t); };
    main->ui.launch = [this](BlockBase* b) { launched.push_back(b->GetBlockID()); };
    // With this row each refill is id 7, which never matches, so a cascade cannot feed itself. The
    // row has to be set before the percentages are created.
    main->generateData = *StageGenerate::GetBlockData("inert");
    main->CreateGeneratePercent();
    main->CreateAllSlots();
}

void PuzzleFixture::TearDown() { RunState::Reset(); }

// The coordinates matter only for the filler symbol; the other symbols give the same id in any
// cell.
int PuzzleFixture::IdOf(char symbol, int x, int y) {
    switch (symbol) {
        case '~':
            // The one move of the filler, in the top right corner.
            if (x == kFillerMoveX && y == kFillerMoveY) return 4;
            // Neighbours in a row or column always differ in (x + y) % 3, so no two equal ids
            // touch. Cell (7, 8) would get 15 % 3 = 0, id 5; the 4 above makes a line possible
            // once the 4 at (6, 7) swaps up to (6, 8).
            return std::array<int, 3>{5, 4, 6}[static_cast<size_t>((x + y) % 3)];
        case 'R': return 1;
        case 'B': return 2;
        case 'Y': return 3;
        case 'n': return kInertID;
        case '.': return 1000;
        case '#': return 504;
        case 'X': return 501;
        case '|': return 12;
        case '-': return 11;
        case '*': return 10;
        case '+': return 13;
        case 'M': return 14;
        case 'C': return 505;
        case 'E': return kChainTwoID;
        case 'D': return 102;
        case 'V': return 101;
        case 'Z': return kBottomZeroID;
        case 'H': return 666;
        case 'S': return 301;
        // The failure is not fatal: the cell is left empty and the test runs on to its end.
        default: ADD_FAILURE() << "unknown board symbol '" << symbol << "'"; return 1000;
    }
}

// Only translates text to ids and touches no board, so it can be static and serve fixtures that
// place the grid in their own way.
StageGrid PuzzleFixture::Grid(const std::vector<std::string>& rows, const std::vector<std::string>& states,
                              const ExtraSymbols& extra) {
    StageGrid grid{};
    int count = static_cast<int>(rows.size());
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            int line = count - 1 - y;
            char symbol = '~';
            if (line >= 0 && static_cast<size_t>(x) < rows[static_cast<size_t>(line)].size())
                symbol = rows[static_cast<size_t>(line)][static_cast<size_t>(x)];
            int slot = -1;
            // State lines are counted from their own end, not from that of the rows, so a single
            // state line describes row 0 however many rows there are.
            int stateLine = static_cast<int>(states.size()) - 1 - y;
            if (stateLine >= 0 && static_cast<size_t>(x) < states[static_cast<size_t>(stateLine)].size()) {
                char s = states[static_cast<size_t>(stateLine)][static_cast<size_t>(x)];
                slot = s == 'c' ? kRopeID : s == 'i' ? kIceID : s == 'f' ? kMochiID : s == 'o' ? kOfudaID : -1;
            }
            // The extra symbols are asked first, so a fixture can also redefine a common one;
            // IdOf, with its failure on unknown symbols, is reached only when they decline.
            std::optional<int> own = extra ? extra(symbol) : std::nullopt;
            grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = {own ? *own : IdOf(symbol, x, y), slot};
        }
    return grid;
}

void PuzzleFixture::Board(const std::vector<std::string>& rows, const std::vector<std::string>& states) {
    StageGrid grid = Grid(rows, states);
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            const StageCell& c = grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
            BlockSlot* cell = main->SlotAt(x, y);
            // Only the top row creates new blocks, so refills enter from above.
            cell->isBlockCreate = y == PuzzleMain::H - 1;
            cell->SetSlotData(c.slotID);
            // Ids from 1000 up stand for an empty cell, which gets its state but no block.
            if (c.blockID < 1000) main->CreateBlockInSlot(c.blockID, x, y);
        }
    main->turnLimit = 20;
    main->ChangePuzzleState(PuzzleState::READY);
}

// Input is taken in and handed out before the world steps, so a touch made just before this call
// is seen by the same frame's updates.
void PuzzleFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        eng::Input::BeginFrame();
        eng::EventSystem::Process(world);
        world.Step();
    }
}

// The condition is tested before each frame, so the result is 0 when it already holds. Callers
// that have stepped once by hand add that frame themselves.
int PuzzleFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return i;
        Step();
    }
    ADD_FAILURE() << "still not done after " << maxFrames << " frames, state " << ToString(main->puzzleState);
    return maxFrames;
}

int PuzzleFixture::Settle(int maxFrames) {
    return StepUntil(
        [this] {
            PuzzleState s = main->puzzleState;
            bool end = s == PuzzleState::CLEAR || s == PuzzleState::FAILED || s == PuzzleState::FAILED_FATAL ||
                       s == PuzzleState::HELL;
            // READY alone is not enough, since blocks can still be moving in it. The end states
            // count at once because READY does not follow there and the wait would run into the
            // cap.
            return end || (s == PuzzleState::READY && !main->IsBlockMoving());
        },
        maxFrames);
}

void PuzzleFixture::Press(eng::Vec2 at) {
    eng::Input::PointerDown(at);
    Step();
}

void PuzzleFixture::Release(eng::Vec2 at) {
    eng::Input::PointerUp(at);
    Step();
}

// The release lies whole cells away from the press, so dx = 1, dy = 0 lets go over the right-hand
// neighbour.
void PuzzleFixture::Swipe(int x, int y, int dx, int dy) {
    eng::Vec2 from = PuzzleLayout::CellCanvas(x, y);
    Press(from);
    // Canvas y points down.
    Release(from + eng::Vec2{dx * PuzzleLayout::kBlockSize, -dy * PuzzleLayout::kBlockSize});
}

void PuzzleFixture::Tap(int x, int y) {
    eng::Vec2 at = PuzzleLayout::CellCanvas(x, y);
    Press(at);
    // Lets go a few units off the press, as a finger does, which must still count as a tap and not
    // as a swipe.
    Release(at + eng::Vec2{3, 2});
}

int PuzzleFixture::IdAt(int x, int y) const {
    BlockBase* b = main->BlockAt(x, y);
    return b ? b->GetBlockID() : -1;
}

int PuzzleFixture::SlotIdAt(int x, int y) const { return main->SlotAt(x, y)->SlotID(); }

// Uses checks that do not stop the test, so one call reports every broken cell. Empty cells are
// skipped.
void PuzzleFixture::ExpectLinksHold() const {
    std::vector<BlockBase*> seen;
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            BlockSlot* cell = main->SlotAt(x, y);
            BlockBase* b = cell->GetBlock();
            if (!b) continue;
            EXPECT_EQ(b->GetSlot(), cell) << "cell " << x << "," << y << " holds a block that stands elsewhere";
            EXPECT_GT(b->blockHitPoint, 0) << "cell " << x << "," << y << " holds a block with no hit points";
            EXPECT_FALSE(b->IsDeleting() || b->IsInPool()) << "cell " << x << "," << y << " holds a leaving block";
            EXPECT_EQ(std::count(seen.begin(), seen.end(), b), 0) << "a block stands in two cells";
            seen.push_back(b);
        }
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int PuzzleFixture::LogsWith(const std::string& part) const {
    int n = 0;
    for (auto& line : log.lines)
        if (line.text.find(part) != std::string::npos) ++n;
    return n;
}
