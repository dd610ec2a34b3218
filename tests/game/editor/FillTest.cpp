#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "platform/Random.h"
#include "puzzle/board/BlockInfo.h"

namespace {

constexpr int W = PuzzleEditScene::W;
constexpr int H = PuzzleEditScene::H;
constexpr int kRed = 1, kBlue = 2, kStone = 504, kBossPart = 800;

// The fill goes through the board's own rules: whatever it leaves, the test reads with rules of
// its own, lines of three and two-by-two squares of one plain colour.
class Editor_Fill : public EditorFixture {
protected:
    void ClearBoard() {
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                if (BlockBase* b = editor->BlockAt(x, y)) {
                    world->Destroy(&b->gameObject());
                    editor->SlotAt(x, y)->block.Reset();
                }
    }
    int Plain(int x, int y) const {
        if (x < 0 || y < 0 || x >= W || y >= H) return 0;
        int id = IdAt(x, y);
        return BlockInfo::IsNormalBlockID(id) ? id : 0;
    }
    // Every line of three and every square of one plain colour that holds a cell of `filled`,
    // as "x,y" of its first cell.
    std::vector<std::string> MatchesThrough(const std::vector<std::vector<bool>>& filled) const {
        std::vector<std::string> found;
        auto any = [&](std::initializer_list<std::pair<int, int>> cells) {
            int colour = Plain(cells.begin()->first, cells.begin()->second);
            bool touches = false;
            for (auto [x, y] : cells) {
                if (Plain(x, y) != colour || colour == 0) return false;
                touches = touches || filled[static_cast<size_t>(x)][static_cast<size_t>(y)];
            }
            return touches;
        };
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                std::string at = std::to_string(x) + "," + std::to_string(y);
                if (x + 2 < W && any({{x, y}, {x + 1, y}, {x + 2, y}})) found.push_back("row " + at);
                if (y + 2 < H && any({{x, y}, {x, y + 1}, {x, y + 2}})) found.push_back("column " + at);
                if (x + 1 < W && y + 1 < H && any({{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}))
                    found.push_back("square " + at);
            }
        return found;
    }
};

TEST_F(Editor_Fill, TheStartFillsEveryCellWithPlainColoursAndNoMatch) {
    Build();
    std::vector<std::vector<bool>> all(W, std::vector<bool>(H, true));
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) EXPECT_TRUE(BlockInfo::IsNormalBlockID(IdAt(x, y))) << x << "," << y;
    EXPECT_EQ(MatchesThrough(all), std::vector<std::string>{});
    EXPECT_TRUE(editor->FindMatchAll().empty());
}

// Placed blocks that leave one colour out of a gap, a line of three that is the developer's own,
// a stone on a cell state, a lone boss part: the fill works round them and never replaces them.
TEST_F(Editor_Fill, EmptyCellsAreFilledAroundThePlacedBlocksWhichStayAsTheyAre) {
    Build();
    struct Placed {
        int x, y, id, slot;
    };
    const std::vector<Placed> placed{
        {0, 0, kRed, -1},  {1, 0, kRed, -1},                          // a gap at (2,0) that must not be red
        {5, 5, kRed, -1},  {6, 5, kRed, -1},      {5, 6, kRed, -1},   // a square short of (6,6)
        {0, 8, kBlue, -1}, {1, 8, kBlue, -1},     {2, 8, kBlue, -1},  // a line of the developer's
        {4, 2, kRed, -1},  {4, 4, kRed, -1},                          // a gap at (4,3) in a column
        {8, 0, kStone, 1}, {7, 7, kBossPart, -1},
    };
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        ClearBoard();
        std::vector<BlockBase*> objects;
        for (const Placed& p : placed) {
            objects.push_back(editor->CreateBlockInSlot(p.id, p.x, p.y));
            editor->SlotAt(p.x, p.y)->SetSlotData(p.slot);
        }
        std::vector<std::vector<bool>> filled(W, std::vector<bool>(H, true));
        for (const Placed& p : placed) filled[static_cast<size_t>(p.x)][static_cast<size_t>(p.y)] = false;

        eng::GameRng().Seed(seed);
        editor->PaddingRandumBlock();

        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            EXPECT_EQ(editor->BlockAt(p.x, p.y), objects[i]) << "seed " << seed << ": " << p.x << "," << p.y;
            EXPECT_EQ(IdAt(p.x, p.y), p.id);
            EXPECT_EQ(SlotAt(p.x, p.y), p.slot);
        }
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                if (filled[static_cast<size_t>(x)][static_cast<size_t>(y)]) {
                    EXPECT_TRUE(BlockInfo::IsNormalBlockID(IdAt(x, y))) << "seed " << seed << ": " << x << "," << y;
                }
        EXPECT_EQ(MatchesThrough(filled), std::vector<std::string>{}) << "seed " << seed;
        EXPECT_NE(IdAt(2, 0), kRed);
        EXPECT_NE(IdAt(6, 6), kRed);
        EXPECT_NE(IdAt(4, 3), kRed);

        // The board's finder sees the developer's line, and only it.
        std::vector<BlockBase*> line = editor->FindMatchAll();
        std::sort(line.begin(), line.end());
        std::vector<BlockBase*> expected{objects[5], objects[6], objects[7]};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(line, expected) << "seed " << seed;
    }
}

}  // namespace
