/*
 * Plays puzzle stages on a headless board with a random or a greedy policy, and checks a stage's
 * data for faults that would keep it from being played. An attempt sets the board up from a seed,
 * then lists the moves, picks one and makes it until the board clears, ends, runs out of moves or
 * meets the move cap. The greedy pick rates each move on a still view of the board, then plays the
 * few best for real from a snapshot and compares the outcomes. The row cache is shared by the
 * whole process and the hell flag is global, so both are reset before use.
 */
#include "bot/StageBot.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <numeric>
#include <set>

#include "foundation/save/UserData.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageGenerate.h"
#include "foundation/tables/StageVictory.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "puzzle/board/StageBoardFile.h"

namespace {

constexpr int W = Config::FIELD_WIDTH;
constexpr int H = Config::FIELD_HEIGHT;
constexpr int kCells = W * H;
// Bound of the block ids that Rows caches and Needs weighs; both arrays are indexed by id, so they
// have to share it.
constexpr int kMaxID = 1024;
// A cap far above any turn limit: an attempt never loops for ever.
constexpr int kMaxMoves = 400;

// Cells are numbered column by column. With H = 9, cell (2, 3) is 21, and RateSwap gets it back as
// 21 / H = 2 and 21 % H = 3, so a change here must be made there too.
constexpr int Index(int x, int y) { return x * H + y; }
constexpr bool OnBoard(int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; }

// A boss is told by its id range alone, both ends included. Goal weights, the board's worth and
// the content check's grouping all depend on it.
bool IsBoss(int id) { return id >= 800 && id <= 999; }

// The rows the bot reads, looked up once per id.
class Rows {
public:
    // Null for an id outside the cache as well as for one without a row, so callers test a single
    // case.
    const BlockData* Block(int id) {
        if (id < 0 || id >= kMaxID) return nullptr;
        auto& slot = blocks_[static_cast<size_t>(id)];
        // A failed lookup is remembered too: the looked flag tells a missing row from an id not
        // asked for yet.
        if (!slot.looked) slot = {true, Block::GetBlockData(id)};
        return slot.row;
    }
    const BlockSlotData* Slot(int id) {
        // Id 0 gives null, which the rating reads as a cell without a state. The limit of 64
        // matches Needs::slot, which is indexed by the ids of these rows.
        if (id <= 0 || id >= 64) return nullptr;
        auto& slot = slots_[static_cast<size_t>(id)];
        if (!slot.looked) slot = {true, SlotData::GetBlockSlotData(id)};
        return slot.row;
    }
    // Forgets the rows (the tables may have been loaded again).
    void Reset() {
        blocks_ = {};
        slots_ = {};
    }

private:
    struct BlockEntry {
        bool looked = false;
        const BlockData* row = nullptr;
    };
    struct SlotEntry {
        bool looked = false;
        const BlockSlotData* row = nullptr;
    };
    std::array<BlockEntry, kMaxID> blocks_{};
    std::array<SlotEntry, 64> slots_{};
};

// One cache for the process, filled without a lock, so bots must not play at the same time on
// several threads.
Rows& TableRows() {
    static Rows rows;
    return rows;
}

// One cell as the rating reads it.
struct CellView {
    const BlockData* block = nullptr;
    const BlockSlotData* slot = nullptr;
    int hp = 0;

    bool Joins(ElementType colour) const {
        return block && block->isMatch && (!slot || slot->isMatch) && block->elementType == colour;
    }
    bool Starts() const { return block && block->breakType == BreakType::Normal && Joins(block->elementType); }
};

// The board read once per turn.
struct View {
    std::array<CellView, kCells> cells{};

    // Copies what the rating needs, so the view stays as it was while ChooseGreedy plays its tries
    // on the board itself.
    void Take(HeadlessBoard& board) {
        Rows& rows = TableRows();
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                CellView& c = cells[static_cast<size_t>(Index(x, y))];
                BlockBase* b = board.main().BlockAt(x, y);
                // A block that is not playable reads as no block: it joins no match and adds
                // nothing to a rating.
                c.block = b && b->IsPlayable() ? rows.Block(b->GetBlockID()) : nullptr;
                c.hp = b ? b->blockHitPoint : 0;
                c.slot = rows.Slot(board.SlotID(x, y));
            }
    }
    const CellView& at(int x, int y) const { return cells[static_cast<size_t>(Index(x, y))]; }
};

// What the stage's open goals are worth per block or cell state.
struct Needs {
    // Weight by block id; 0 means that no open goal wants the block.
    std::array<float, kMaxID> block{};
    std::array<float, 64> slot{};
    // Set when an open goal asks for a block with break type Buttom; Worth then charges such
    // blocks for their height.
    bool flowers = false;

    void Take(HeadlessBoard& board) {
        block.fill(0);
        slot.fill(0);
        flowers = false;
        Rows& rows = TableRows();
        for (const VictoryGoal& g : board.Goals()) {
            // Goals already met weigh nothing, so the ratings turn to what is still open.
            if (g.IsClear() || g.count <= 0) continue;
            if (g.target == VictoryTarget::Slot) {
                if (g.targetID > 0 && g.targetID < 64) slot[static_cast<size_t>(g.targetID)] = 10;
                continue;
            }
            if (g.target != VictoryTarget::Block || g.targetID <= 0 || g.targetID >= kMaxID) continue;
            // Every form that turns into the goal's id is worth hitting (boxes, a boss's phases).
            for (int id = 1; id < kMaxID; ++id) {
                // Follows the down-grades from each id to see whether they reach the goal. If 7
                // becomes 6 and 6 becomes 5, a goal of 5 gives 7, 6 and 5 the same weight. The
                // limit of 8 forms also ends the walk when the rows form a circle.
                int walk = id;
                for (int step = 0; step < 8 && walk > 0; ++step) {
                    if (walk == g.targetID) {
                        // A boss weighs less than the other blocks that lead to the goal, 6
                        // against 10.
                        block[static_cast<size_t>(id)] = IsBoss(id) ? 6.f : 10.f;
                        break;
                    }
                    const BlockData* row = rows.Block(walk);
                    walk = row ? row->downGradeID : -1;
                }
            }
            if (const BlockData* row = rows.Block(g.targetID); row && row->breakType == BreakType::Buttom)
                flowers = true;
        }
    }
    float Block(const CellView& c) const { return c.block ? block[static_cast<size_t>(c.block->blockID)] : 0.f; }
    float Slot(const CellView& c) const { return c.slot ? slot[static_cast<size_t>(c.slot->id)] : 0.f; }
};

// The cells one match at (x, y) takes, on the view with cells a and b exchanged.
struct Swapped {
    // Refers to the view instead of copying it, so trying a swap costs nothing; the view must
    // outlive this object.
    const View& view;
    int a, b;
    const CellView& at(int x, int y) const {
        int c = Index(x, y);
        if (c == a)
            c = b;
        else if (c == b)
            c = a;
        // The cell's own state stays where it is.
        return view.cells[static_cast<size_t>(c)];
    }
    // The slot inside the result of at() belongs to the cell the block came from. Anything that
    // asks about the state at a position must come through here, since a swap moves blocks and
    // leaves states behind.
    const BlockSlotData* slotAt(int x, int y) const { return view.cells[static_cast<size_t>(Index(x, y))].slot; }
    bool Joins(int x, int y, ElementType colour) const {
        if (!OnBoard(x, y)) return false;
        const CellView& c = at(x, y);
        const BlockSlotData* s = slotAt(x, y);
        return c.block && c.block->isMatch && (!s || s->isMatch) && c.block->elementType == colour;
    }
    // Stricter than Joins: a match is looked for only around a block of break type Normal, though
    // other matchable blocks of the colour may be part of it.
    bool Starts(int x, int y) const {
        if (!OnBoard(x, y)) return false;
        const CellView& c = at(x, y);
        return c.block && c.block->breakType == BreakType::Normal && Joins(x, y, c.block->elementType);
    }
};

// The common scale for specials, which each user divides its own way. A Bomb is 200 here: 20 in a
// combining swap, 4 as the cost of tapping it, and the full 200 while it stays on the board in
// Worth. Effects not listed are worth 0.
float TapValue(const BlockData& b) {
    switch (b.blockEffect) {
        case BlockEffect::Vertical:
        case BlockEffect::Horizontal: return 150;
        case BlockEffect::Bomb: return 200;
        case BlockEffect::Cross:
        case BlockEffect::VerBomb:
        case BlockEffect::HorBomb: return 250;
        case BlockEffect::Mirror: return 300;
        case BlockEffect::BigBomb:
        case BlockEffect::CrossBomb:
        case BlockEffect::Destroyer: return 400;
        default: return 0;
    }
}

// A neighbour's share of a match of `colour` beside it (the chain reaction).
float ChainShare(const CellView& n, const BlockSlotData* nslot, ElementType colour, const Needs& needs) {
    if (!n.block) return 0;
    // The state is asked first: when it takes the hit, the block under it adds nothing.
    if (nslot && nslot->breakType == SlotBreakType::Chain) return 1 + needs.slot[static_cast<size_t>(nslot->id)];
    // A chain block without an element is hit by a match of any colour, one with an element only
    // by its own.
    if (n.block->breakType == BreakType::Chain &&
        (n.block->elementType == ElementType::None || n.block->elementType == colour))
        return 1 + needs.Block(n);
    // Such a block gets no point for the hit itself, so it counts only when an open goal wants it.
    if (n.block->effectTiming == EffectTiming::Chain) return needs.Block(n);
    return 0;
}

// The rating of a swap from the board as it stands: the blocks and states its matches take, the
// neighbours they hit, the special they leave.
float RateSwap(const View& view, const Needs& needs, const Move& m) {
    const int tx = m.x + StepX(m.direction), ty = m.y + StepY(m.direction);
    const CellView& first = view.at(m.x, m.y);
    const CellView& second = view.at(tx, ty);
    // Two specials that combine are rated by their kinds alone, with no look at the cells they
    // reach: two Bombs give 60 + 20 + 20 = 100. A pair without a combination goes on to the match
    // rating.
    if (first.block && second.block && first.block->breakType == BreakType::Tap &&
        second.block->breakType == BreakType::Tap &&
        PuzzleMain::CombineResult(first.block->blockEffect, second.block->blockEffect).first != 0)
        return 60 + TapValue(*first.block) / 10 + TapValue(*second.block) / 10;
    Swapped s{view, Index(m.x, m.y), Index(tx, ty)};
    // Shared by both ends of the swap, so a cell that both matches take is paid once.
    std::array<bool, kCells> taken{};
    float value = 0;
    // Either block may form a match at its new place, so both ends are rated and added up.
    for (auto [x, y] : {std::pair{m.x + 0, m.y + 0}, std::pair{tx, ty}}) {
        if (!s.Starts(x, y)) continue;
        const ElementType colour = s.at(x, y).block->elementType;
        int left = x, right = x, down = y, up = y;
        while (s.Joins(left - 1, y, colour)) --left;
        while (s.Joins(right + 1, y, colour)) ++right;
        while (s.Joins(x, down - 1, colour)) --down;
        while (s.Joins(x, up + 1, colour)) ++up;
        // Both lengths include the cell itself, so 1 means no neighbour of the colour in that
        // direction.
        const int h = right - left + 1, v = up - down + 1;
        int squares = 0;
        // May hold a cell more than once, as the row, the column and the squares all contain (x,
        // y); the taken flags drop the repeats below.
        std::array<int, 16> cells{};
        int n = 0;
        if (h >= 3)
            for (int i = left; i <= right; ++i) cells[static_cast<size_t>(n++)] = Index(i, y);
        if (v >= 3)
            for (int i = down; i <= up; ++i) cells[static_cast<size_t>(n++)] = Index(x, i);
        // The offsets give the lowest corner of each of the four 2x2 squares that contain (x, y).
        for (auto [dx, dy] : {std::pair{0, 0}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{-1, -1}}) {
            const int lx = x + dx, ly = y + dy;
            if (s.Joins(lx, ly, colour) && s.Joins(lx + 1, ly, colour) && s.Joins(lx, ly + 1, colour) &&
                s.Joins(lx + 1, ly + 1, colour)) {
                ++squares;
                for (auto [qx, qy] :
                     {std::pair{lx, ly}, std::pair{lx + 1, ly}, std::pair{lx, ly + 1}, std::pair{lx + 1, ly + 1}})
                    if (n < static_cast<int>(cells.size())) cells[static_cast<size_t>(n++)] = Index(qx, qy);
            }
        }
        // The block could start a match but found no line of three and no square, so this end adds
        // nothing.
        if (n == 0) continue;
        // Only the first shape that fits pays a bonus. A plain row of four with no goals and no
        // chain neighbours rates 15 + 4 x 1 = 19, against 3 for a row of three.
        if (h >= 3 && v >= 3)
            value += 15;
        else if (h >= 5 || v >= 5)
            value += 25;
        else if (squares > 0)
            value += 20;
        else if (h == 4 || v == 4)
            value += 15;
        for (int i = 0; i < n; ++i) {
            const int c = cells[static_cast<size_t>(i)];
            if (taken[static_cast<size_t>(c)]) continue;
            taken[static_cast<size_t>(c)] = true;
            const int cx = c / H, cy = c % H;
            const CellView& cell = s.at(cx, cy);
            const BlockSlotData* slot = s.slotAt(cx, cy);
            // The block's weight comes from the exchanged cell and the state's from the position
            // itself, since the state did not move.
            value += 1 + needs.Block(cell) + (slot ? needs.slot[static_cast<size_t>(slot->id)] : 0.f);
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = cx + dx, ny = cy + dy;
                // Neighbours already taken are part of the match and must not be paid again as
                // hits.
                if (!OnBoard(nx, ny) || taken[static_cast<size_t>(Index(nx, ny))]) continue;
                value += ChainShare(s.at(nx, ny), s.slotAt(nx, ny), colour, needs);
            }
        }
    }
    return value;
}

// The rating of a tap: the cells its effect reaches.
float RateTap(const View& view, const Needs& needs, const Move& m) {
    const CellView& tapped = view.at(m.x, m.y);
    if (!tapped.block) return 0;
    // Gives 0 for a cell off the board, so the areas below may reach past the edge without
    // clipping.
    auto cell = [&](int x, int y) -> float {
        if (!OnBoard(x, y)) return 0;
        const CellView& c = view.at(x, y);
        // A state takes the effect and leaves its block.
        if (c.slot) return 0.5f + needs.Slot(c);
        if (!c.block) return 0;
        // An unbreakable block stays, so it counts only when it reacts to chains and an open goal
        // wants it.
        if (c.block->breakType == BreakType::Unbreakable)
            return c.block->effectTiming == EffectTiming::Chain ? needs.Block(c) : 0;
        if (c.block->breakType == BreakType::Buttom) return 0;
        return 1 + needs.Block(c);
    };
    float value = 0;
    auto rows = [&](int y0, int count) {
        for (int y = y0; y < y0 + count; ++y)
            for (int x = 0; x < W && y >= 0 && y < H; ++x) value += cell(x, y);
    };
    auto columns = [&](int x0, int count) {
        for (int x = x0; x < x0 + count; ++x)
            for (int y = 0; y < H && x >= 0 && x < W; ++y) value += cell(x, y);
    };
    auto square = [&](int r) {
        for (int x = m.x - r; x <= m.x + r; ++x)
            for (int y = m.y - r; y <= m.y + r; ++y) value += cell(x, y);
    };
    switch (tapped.block->blockEffect) {
        case BlockEffect::Vertical: columns(m.x, 1); break;
        case BlockEffect::VerBomb: columns(m.x - 1, 3); break;
        case BlockEffect::Horizontal: rows(m.y, 1); break;
        case BlockEffect::HorBomb: rows(m.y - 1, 3); break;
        case BlockEffect::Cross:
            // The tapped cell lies in both the row and the column and is added twice.
            rows(m.y, 1);
            columns(m.x, 1);
            break;
        case BlockEffect::CrossBomb:
            rows(m.y - 1, 3);
            columns(m.x - 1, 3);
            break;
        case BlockEffect::Bomb: square(1); break;
        case BlockEffect::BigBomb: square(3); break;
        case BlockEffect::Mirror:
            // Goes by element over the whole board, wherever the tapped block stands.
            for (const CellView& c : view.cells)
                if (c.block && c.block->breakType != BreakType::Unbreakable &&
                    c.block->elementType == tapped.block->elementType)
                    value += 1 + needs.Block(c);
            break;
        case BlockEffect::Destroyer: square(8); break;
        default: break;
    }
    // Keeping a special is worth something too.
    return value - TapValue(*tapped.block) / 50;
}

// The board after a move, as the greedy policy values it.
double Worth(HeadlessBoard& board, const Needs& needs) {
    // A clear outranks every board without one, then turns left count before score: one turn is
    // worth 100000 points.
    if (board.State() == PuzzleState::CLEAR) return 1e9 + board.TurnsLeft() * 1e5 + board.Score();
    // As far below the other boards as a clear is above them, so a fatal end is picked only when
    // no try avoids it.
    if (board.State() == PuzzleState::FAILED_FATAL) return -1e9;
    double worth = 0.02 * board.Score();
    // An open goal costs 1000 per piece and 3000 for being open. With a count of 3 it costs 6000,
    // and closing it gains more than the same progress spread over several goals.
    for (const VictoryGoal& g : board.Goals())
        if (!g.IsClear()) worth -= 1000.0 * g.count + 3000;
    Rows& rows = TableRows();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            BlockBase* b = board.main().BlockAt(x, y);
            if (!b) continue;
            const BlockData* row = rows.Block(b->GetBlockID());
            if (!row) continue;
            // One kind of charge or credit per block, by the first test that fits. A boss cell
            // with 6 hit points costs 400, and a Buttom block at y = 5 costs 300 while a goal
            // wants it, so bringing it down pays.
            if (row->breakType == BreakType::Tap)
                worth += TapValue(*row);
            else if (IsBoss(row->blockID))
                worth -= 400.0 * b->blockHitPoint / 6;
            else if (row->blockEffect == BlockEffect::Increase)
                worth -= 150;
            else if (row->breakType == BreakType::Buttom && needs.flowers)
                worth -= 60.0 * y;
        }
    return worth;
}

}  // namespace

const char* ToString(BotPolicy policy) {
    switch (policy) {
        case BotPolicy::Random: return "random";
        case BotPolicy::Greedy: return "greedy";
    }
    return "?";
}

// Reads back the names ToString gives. Case matters, and any other text gives no value.
std::optional<BotPolicy> ParseBotPolicy(const std::string& name) {
    if (name == "random") return BotPolicy::Random;
    if (name == "greedy") return BotPolicy::Greedy;
    return std::nullopt;
}

StageBot::StageBot() : StageBot(Options{}) {}

StageBot::StageBot(Options options) : options_(options), board_(std::make_unique<HeadlessBoard>()) {
    // Row pointers kept from an earlier bot may point into tables that have since been loaded
    // again, so every new bot starts with an empty cache.
    TableRows().Reset();
}

StageBot::~StageBot() = default;

namespace {

// The hell lantern: tapping it ends the board (the screen reloads the stage as its hell variant).
bool IsHellTap(HeadlessBoard& board, const Move& m) {
    if (m.kind != Move::Kind::Tap) return false;
    BlockBase* b = board.main().BlockAt(m.x, m.y);
    return b && b->CheckBlockEffect(BlockEffect::Hell);
}

}  // namespace

bool StageBot::Take(const Move& move, AttemptResult& result) {
    // The board's counter runs on through the attempt, so only the difference belongs to this
    // move.
    const int before = board_->main().shuffleCount;
    bool ok = true;
    if (options_.turnOverride > 0) {
        // Stopped at the clear: the bonus of a raised turn limit tells nothing.
        board_->main().QueueMove(move);
        // Counts the steps of this one move, so a board that never comes to rest is left after
        // kMaxFrames.
        int frames = 0;
        do {
            board_->Step();
        } while (!board_->IsStill() && !board_->HasEnded() && board_->State() != PuzzleState::CLEAR &&
                 ++frames < HeadlessBoard::kMaxFrames);
    } else {
        ok = board_->Apply(move);
    }
    result.shuffles += board_->main().shuffleCount - before;
    return ok;
}

// Returns the chosen move and tells through played_ whether the board already shows it; Play must
// not make it again then. The list must not be empty, and the board must stand where the moves
// were listed.
Move StageBot::ChooseGreedy(const std::vector<Move>& moves) {
    View view;
    view.Take(*board_);
    Needs needs;
    needs.Take(*board_);
    played_ = false;
    std::vector<std::pair<float, size_t>> rated;
    rated.reserve(moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& m = moves[i];
        float r = m.kind == Move::Kind::Swap ? RateSwap(view, needs, m) : RateTap(view, needs, m);
        rated.emplace_back(r, i);
    }
    // Stable on ties: the listing order decides, so a seed replays the same game.
    std::stable_sort(rated.begin(), rated.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // A lookahead below 1 counts as 1, and there are never more tries than moves: a lookahead of 4
    // with 30 moves plays 4 of them.
    const size_t tries = std::min(rated.size(), static_cast<size_t>(std::max(options_.lookahead, 1)));
    // With one candidate there is nothing to compare, so it goes back unplayed and Play makes it.
    if (tries == 1) return moves[rated.front().second];
    board_->Snapshot(here_);
    // The best rated is tried last: when it stays the best, the board already shows its result.
    std::reverse(rated.begin(), rated.begin() + static_cast<std::ptrdiff_t>(tries));
    size_t best = 0;
    double bestWorth = 0;
    int bestShuffles = 0;
    for (size_t i = 0; i < tries; ++i) {
        // The first try starts from the untouched board; the later ones must first undo the try
        // before.
        if (i > 0) board_->Restore(here_);
        // Collects the shuffles of this try apart from the attempt's result, so rejected tries do
        // not count.
        AttemptResult scratch;
        Take(moves[rated[i].second], scratch);
        const double worth = Worth(*board_, needs);
        // The first try is taken whatever its worth, because worth is often below zero and the
        // starting 0 would beat it.
        if (i == 0 || worth > bestWorth) {
            best = i;
            bestWorth = worth;
            bestShuffles = scratch.shuffles;
        }
    }
    // Only the last try is still on the board. Of 4 tries, best = 3 leaves it there, while best =
    // 1 goes back to the snapshot and lets Play make the move.
    if (best + 1 == tries) {
        played_ = true;
        playedShuffles_ = bestShuffles;
    } else {
        board_->Restore(here_);
    }
    return moves[rated[best].second];
}

// Plays one attempt from set-up to its figures. A stage that does not set up comes back with error
// set and the other figures at their defaults.
AttemptResult StageBot::Play(int stage, uint64_t seed) {
    const auto start = std::chrono::steady_clock::now();
    AttemptResult result;
    result.stage = stage;
    result.seed = seed;
    result.policy = options_.policy;
    UserData::hellStageFlag = false;
    if (!board_->Setup(stage, seed)) {
        result.error = true;
        return result;
    }
    // Has to follow Setup and come before the limit is read, so that the result reports the limit
    // really played.
    if (options_.turnOverride > 0) board_->main().turnLimit = options_.turnOverride;
    result.turnLimit = board_->TurnsLeft();
    // The random policy draws from a generator made from the attempt's seed (seed 1 gives 7936),
    // so the same seed repeats the same choices.
    eng::GameRandom choice(seed * 7919 + 17);
    // The clear bonus spends the turns left: the clear's own turn is read before it.
    int leftBefore = result.turnLimit;
    while (!board_->HasEnded() && board_->State() != PuzzleState::CLEAR && result.moves < kMaxMoves) {
        moves_ = board_->Moves();
        // The lantern only when nothing else moves (then it is the board's way out).
        if (!UserData::hellStageFlag &&
            std::any_of(moves_.begin(), moves_.end(), [&](const Move& m) { return !IsHellTap(*board_, m); }))
            std::erase_if(moves_, [&](const Move& m) { return IsHellTap(*board_, m); });
        if (moves_.empty()) break;
        played_ = false;
        // Read before the choice, because the greedy policy may already play the move inside
        // ChooseGreedy.
        leftBefore = board_->TurnsLeft();
        Move m = options_.policy == BotPolicy::Random
                     ? moves_[static_cast<size_t>(choice.Range(0, static_cast<int>(moves_.size())))]
                     : ChooseGreedy(moves_);
        // A move played during the choice only hands over its shuffles; taking it here as well
        // would make it twice.
        if (played_)
            result.shuffles += playedShuffles_;
        else if (!Take(m, result))
            break;
        ++result.moves;
        // The reload happens once per attempt. The move count runs on through it, so kMaxMoves
        // covers both boards together.
        if (board_->State() == PuzzleState::HELL && !result.hell) {
            // The screen reloads the stage as its hell variant: the same rows and board, played
            // again from the start with the flag set (its lantern then only clears itself).
            result.hell = true;
            UserData::hellStageFlag = true;
            // The second board gets a seed of its own, derived from the first, so the attempt
            // still replays from result.seed.
            if (!board_->Setup(stage, seed + 0x9E3779B9ULL)) break;
            if (options_.turnOverride > 0) board_->main().turnLimit = options_.turnOverride;
            leftBefore = board_->TurnsLeft();
        }
    }
    // The flag is global and would otherwise turn the next stage into its hell variant.
    UserData::hellStageFlag = false;
    const PuzzleState state = board_->State();
    result.cleared = state == PuzzleState::CLEAR;
    result.fatal = state == PuzzleState::FAILED_FATAL;
    // A clear counts its own turn on top of those spent before it: with a limit of 20 and 5 left
    // before the last move, 20 - 5 + 1 = 16. Without a clear the turns left can be read directly,
    // so 0 left gives 20.
    result.turnsUsed = result.cleared ? result.turnLimit - leftBefore + 1 : result.turnLimit - board_->TurnsLeft();
    result.score = board_->Score();
    result.stars = board_->Stars();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// --- the content check

namespace {

struct Group {
    int id;
    int cells;
};

// Connected groups of one boss id (each a boss on the board).
std::vector<Group> BossGroups(const StageGrid& grid) {
    std::vector<Group> out;
    std::array<bool, kCells> seen{};
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const int id = grid[static_cast<size_t>(x)][static_cast<size_t>(y)].blockID;
            if (!IsBoss(id) || seen[static_cast<size_t>(Index(x, y))]) continue;
            Group g{id, 0};
            std::vector<std::pair<int, int>> todo{{x, y}};
            while (!todo.empty()) {
                auto [cx, cy] = todo.back();
                todo.pop_back();
                // A cell can be put on the list by several neighbours, so it is tested when taken
                // off and counted once. Only the four sides connect: two cells of one id that
                // touch at a corner are two bosses.
                if (!OnBoard(cx, cy) || seen[static_cast<size_t>(Index(cx, cy))] ||
                    grid[static_cast<size_t>(cx)][static_cast<size_t>(cy)].blockID != id)
                    continue;
                seen[static_cast<size_t>(Index(cx, cy))] = true;
                ++g.cells;
                todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
            }
            out.push_back(g);
        }
    return out;
}

// Every id that leaves the board as `id` (itself and the forms that down-grade into it).
std::set<int> FamilyOf(int id) {
    std::set<int> family{id};
    // Passes repeat until one adds nothing, because a row may stand before the form it turns into.
    // With 7 to 6 listed before 6 to 5, the family of 5 gains 6 in the first pass and 7 in the
    // second.
    for (bool grew = true; grew;) {
        grew = false;
        for (const BlockData& row : Block::BlockData().blockDataList)
            if (family.count(row.downGradeID) && !family.count(row.blockID)) grew = family.insert(row.blockID).second;
    }
    return family;
}

// Returns an empty text when the goal can be reached, or one line naming what is lacking. The
// tests run from the most generous source to the count on the board, and the first that settles it
// returns.
std::string GoalProblem(const VictoryGoal& g, const StageGrid& grid, const GenerateData& gen) {
    const std::string what = "goal " + std::to_string(g.targetID) + " x" + std::to_string(g.count);
    if (g.count <= 0) return what + ": nothing to clear";
    std::map<int, int> blocks, slots;
    for (const auto& column : grid)
        for (const StageCell& c : column) {
            ++blocks[c.blockID];
            ++slots[c.slotID];
        }
    if (g.target == VictoryTarget::Slot) {
        if (!SlotData::GetBlockSlotData(g.targetID)) return what + ": no such cell state";
        return slots[g.targetID] >= g.count
                   ? ""
                   : what + ": only " + std::to_string(slots[g.targetID]) + " such cells on the board";
    }
    const BlockData* row = Block::GetBlockData(g.targetID);
    if (!row) return what + ": no such block";
    // An id listed with a share of 0 is never drawn. The two lists are read together only as far
    // as the shorter one goes.
    auto drawn = [&](int id) {
        for (size_t i = 0; i < gen.list.size() && i < gen.perList.size(); ++i)
            if (gen.list[i] == id && gen.perList[i] > 0) return true;
        return false;
    };
    const std::set<int> family = FamilyOf(g.targetID);
    // One drawn form is enough whatever the goal's count, since new blocks keep bringing it.
    for (int id : family)
        if (drawn(id)) return "";
    // Here a single block on the board serves any count, because it is hit beside matches rather
    // than used up by the goal.
    if (row->effectTiming == EffectTiming::Chain)
        return blocks[g.targetID] > 0 ? "" : what + ": counted beside matches, but none on the board";
    if (row->blockEffect == BlockEffect::Increase)
        return blocks[g.targetID] >= g.count ? "" : what + ": only " + std::to_string(blocks[g.targetID]) + " placed";
    // A dropping boss on the board drops the generation row's last id.
    if (!gen.list.empty() && family.count(gen.list.back()))
        for (const Group& boss : BossGroups(grid))
            if (const BlockData* b = Block::GetBlockData(boss.id); b && b->blockEffect == BlockEffect::BossCreateBlock)
                return "";
    // Ordinary blocks count per cell and bosses per connected group: a boss filling four cells
    // adds 1, where four plain blocks add 4.
    int have = 0;
    for (int id : family)
        if (!IsBoss(id)) have += blocks[id];
    for (const Group& boss : BossGroups(grid))
        if (family.count(boss.id)) ++have;
    return have >= g.count ? "" : what + ": only " + std::to_string(have) + " on the board, none drawn";
}

}  // namespace

// Returns one line per problem, and an empty list when none was found. A missing stage row or
// board file ends the check at once, as nothing further could be read; other faults are gathered.
std::vector<std::string> CheckStage(int stage, int seeds) {
    std::vector<std::string> problems;
    const StageData* row = Stage::GetData(stage);
    if (!row) return {"no stage row"};
    const std::string path = Config::STAGE_DATA_PATH + row->puzzleDataFile;
    std::optional<std::string> text = eng::LoadText(path);
    if (!text) return {"no board file " + path};
    const StageGrid grid = StageBoardFile::Parse(*text, path);
    const GenerateData* gen = StageGenerate::GetBlockData(row->generateDataKey);
    if (!gen) problems.push_back("no generation row " + row->generateDataKey);
    if (row->turnLimit <= 0) problems.push_back("a turn limit of " + std::to_string(row->turnLimit));
    if (row->starBorder <= 0) problems.push_back("a star border of " + std::to_string(row->starBorder));

    // The check looks at the normal variant, whatever an earlier run left in the flag.
    UserData::hellStageFlag = false;
    HeadlessBoard board;
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::string at = "seed " + std::to_string(seed) + ": ";
        if (!board.Setup(stage, static_cast<uint64_t>(seed))) {
            problems.push_back(at + "does not set up");
            break;
        }
        // The goals are compared with the stage's own grid and generation row, which no seed
        // changes, so once is enough. Without a generation row they are not judged, as that fault
        // is already listed.
        if (seed == 1) {
            if (board.Goals().empty()) problems.push_back("no goal");
            for (const VictoryGoal& g : board.Goals())
                if (std::string p = gen ? GoalProblem(g, grid, *gen) : ""; !p.empty()) problems.push_back(p);
        }
        // A dead or moving board would only add follow-on messages from the tests below, so the
        // loop goes on to the next seed.
        if (board.State() == PuzzleState::FAILED_FATAL) {
            problems.push_back(at + "starts in a fatal deadlock");
            continue;
        }
        if (!board.IsStill()) {
            problems.push_back(at + "does not come to rest (" + std::string(ToString(board.State())) + ")");
            continue;
        }
        BoardScan::CellList matched;
        board.main().FindMatchAll(matched);
        if (!matched.empty()) problems.push_back(at + "starts with a match");
        // No move has been made yet, so a shuffle counted here came from the set-up itself.
        if (board.main().shuffleCount > 0) problems.push_back(at + "starts in a deadlock (shuffled)");
        if (board.Moves().empty()) problems.push_back(at + "starts without a move");
    }
    return problems;
}
