#include "RulesBoardFixture.h"

using Puzzle_TurnEndEffect = RulesBoardFixture;

namespace {

size_t GroupSize(const std::vector<BlockRef>& group) {
    size_t n = 0;
    for (const BlockRef& r : group) n += r ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(Puzzle_TurnEndEffect, AGroupGrowsByOneBlockATurnThroughAPlayedMove) {
    Stage({
        "~~~~~~~|~",
        "~~~~~~~~|",
        "SSS~~~~~~",
        "SS~~~~~~~",
    });
    ASSERT_EQ(main->increaseChunkList.size(), 1u);
    EXPECT_EQ(GroupSize(main->increaseChunkList[0]), 5u);
    Tap(8, 2);
    Settle();
    EXPECT_EQ(CountOf(301), 6);
    EXPECT_EQ(main->turnLimit, 19);
    Tap(7, 3);
    Settle();
    EXPECT_EQ(CountOf(301), 7);
    ASSERT_EQ(main->increaseChunkList.size(), 1u);
    EXPECT_EQ(GroupSize(main->increaseChunkList[0]), 7u);
    // The goal of the spreading id hears the number on the board after every spread.
    ASSERT_FALSE(goalCounts.empty());
    EXPECT_EQ(goalCounts.back(), std::make_pair(301, 7));
    ExpectLinksHold();
}

TEST_F(Puzzle_TurnEndEffect, ASwapWithoutAMatchSpreadsNothing) {
    Stage({
        "~~R~~~~~~",
        "~YBY~~~~~",
        "~~~~~~~~~",
        "~~~~~~~~~",
        "~~~~~~~~~",
        "S~~~~~~~~",
    });
    Swipe(2, 5, 0, -1);
    Settle();
    EXPECT_EQ(main->turnLimit, 20);
    EXPECT_EQ(CountOf(301), 1);
}

TEST_F(Puzzle_TurnEndEffect, GroupsThatTouchMergeAndThenGrowOnceATurn) {
    Stage({
        "#######~~",
        "S~S~~~#~~",
    });
    ASSERT_EQ(main->increaseChunkList.size(), 2u);
    // Both sources are chosen before either grows: the left one takes the gap, the right one
    // the only cell left to it, and the two are one group from then on.
    TurnEnd();
    EXPECT_EQ(CountOf(301), 4);
    ASSERT_EQ(main->increaseChunkList.size(), 1u);
    TurnEnd();
    EXPECT_EQ(CountOf(301), 5);
    TurnEnd();
    EXPECT_EQ(CountOf(301), 6);
    EXPECT_EQ(IdAt(5, 0), 301);
    EXPECT_EQ(main->increaseChunkList.size(), 1u);
}

TEST_F(Puzzle_TurnEndEffect, DifferentIdsStaySeparateGroups) {
    Stage({
        "####~~~~~",
        "ST~#~~~~~",
    });
    ASSERT_EQ(main->increaseChunkList.size(), 2u);
    TurnEnd();
    // The 301 has no open neighbour (its right-hand one is a 302); the 302 takes (2,0).
    EXPECT_EQ(IdAt(2, 0), kJellyB);
    EXPECT_EQ(IdAt(0, 0), 301);
    ASSERT_EQ(main->increaseChunkList.size(), 2u);
    EXPECT_EQ(GroupSize(main->increaseChunkList[0]), 1u);
    EXPECT_EQ(GroupSize(main->increaseChunkList[1]), 2u);
}

struct SpreadTarget {
    const char* name;
    std::vector<std::string> rows, states;
    // What stands right of the source at (0,0) after the turn, and its cell state.
    int expectId;
    int expectSlot;
};

class Puzzle_TurnEndEffectTarget : public RulesBoardFixture, public ::testing::WithParamInterface<SpreadTarget> {};

TEST_P(Puzzle_TurnEndEffectTarget, WhatASpreadMayTake) {
    const SpreadTarget& c = GetParam();
    Stage(c.rows, c.states);
    int before = CountOf(301);
    eng::Image* image = main->BlockAt(0, 0)->blockImage.Get();
    eng::Object* home = image->gameObject().parent();
    main->ChangePuzzleState(PuzzleState::TURN_EFFECT);
    bool grew = IdAt(1, 0) == 301;
    // Only a source that grows pops (its picture moves to the cell-state layer meanwhile).
    EXPECT_EQ(image->gameObject().parent() != home, grew);
    Settle();
    EXPECT_EQ(IdAt(1, 0), c.expectId);
    EXPECT_EQ(SlotIdAt(1, 0), c.expectSlot);
    EXPECT_EQ(CountOf(301), before + (grew ? 1 : 0));
    EXPECT_EQ(main->score, 0);
    EXPECT_TRUE(checkedBlocks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Puzzle_TurnEndEffectTarget,
    ::testing::Values(SpreadTarget{"PlainBlockLeavesWithoutScoreOrCount", {"#~~", "SR#"}, {}, 301, -1},
                      SpreadTarget{"EmptyCellKeepsItsState", {"#~~", "S.#"}, {"", " i"}, 301, kIceID},
                      SpreadTarget{"StoneIsNoTarget", {"#~~", "S#~"}, {}, 504, -1},
                      SpreadTarget{"BoxIsNoTarget", {"#~~", "SX#"}, {}, 501, -1},
                      SpreadTarget{"RocketIsNoTarget", {"#~~", "S|#"}, {}, 12, -1}),
    [](const ::testing::TestParamInfo<SpreadTarget>& info) { return std::string(info.param.name); });

TEST_F(Puzzle_TurnEndEffect, ASourceOnACellWithoutEffectsLinksButNeverSpreads) {
    Stage({"####", "~SS#"}, {"", " o"});
    ASSERT_EQ(main->increaseChunkList.size(), 1u);
    EXPECT_EQ(GroupSize(main->increaseChunkList[0]), 2u);
    int left = IdAt(0, 0);
    TurnEnd();
    TurnEnd();
    EXPECT_EQ(IdAt(0, 0), left);
    EXPECT_EQ(CountOf(301), 2);
}

TEST_F(Puzzle_TurnEndEffect, TurnTimedBlocksFireWhereTheirCellAllowsIt) {
    Block::LoadFromCsv(std::string(kRulesBlocks) + "13,TurnRocket,block_rocket_h,6,4,2,3,false,true,true,1,-1,,,,\n");
    bossID = 13;
    Stage({"~~~~K~~~~", "~~~~~~~~~", "~~~~K~~~~", "~~~~~~~~~"}, {"    o", "", "", ""});
    main->ChangePuzzleState(PuzzleState::TURN_EFFECT);
    // The row of the rocket at (4,1) is queued and waits for the next break pass; the one on
    // the ofuda cell does not fire.
    EXPECT_EQ(main->breakList.size(), 9u);
    Settle();
    EXPECT_EQ(main->breakList.size(), 9u);
    EXPECT_EQ(IdAt(4, 1), 13);
    EXPECT_EQ(IdAt(4, 3), 13);
}

TEST_F(Puzzle_TurnEndEffect, AGroupForgetsABlockThatWentBackToThePool) {
    Stage({"#~~~~~~~~", "S~#~~~~~~"});
    BlockBase* jelly = main->BlockAt(0, 0);
    eng::Object* object = &jelly->gameObject();
    main->ForcedBreakBlock(jelly);
    // The pool hands the same object out again, as another spreading block elsewhere.
    BlockBase* again = main->CreateBlockInSlot(301, 5, 5);
    ASSERT_EQ(&again->gameObject(), object);
    main->CreateBlockInSlot(1, 0, 0);
    // Before any rebuild the old group must not make the new block grow.
    TurnEndEffect::CheckTurnEndEffect(*main);
    EXPECT_EQ(CountOf(301), 1);
    EXPECT_EQ(IdAt(1, 0), IdOf('~', 1, 0));
    TurnEndEffect::UpdateIncreaseChunk(*main);
    ASSERT_EQ(main->increaseChunkList.size(), 1u);
    EXPECT_TRUE(main->increaseChunkList[0][0] == again);
}

TEST_F(Puzzle_TurnEndEffect, ABrokenSpreadingBlockLeavesItsGroupAndTheGroupStillGrows) {
    Stage({"~~~~~~~~~", "SSS~~~~~~"});
    main->BreakBlock(main->BlockAt(1, 0));
    EXPECT_TRUE(main->BreakListUpdate());
    ASSERT_EQ(main->increaseChunkList.size(), 1u);
    EXPECT_EQ(GroupSize(main->increaseChunkList[0]), 2u);
    EXPECT_EQ(checkedBlocks, std::vector<int>{301});
    // The rebuild after the break splits what is left in two; each grows this turn.
    TurnEndEffect::UpdateIncreaseChunk(*main);
    EXPECT_EQ(main->increaseChunkList.size(), 2u);
    TurnEnd();
    EXPECT_EQ(CountOf(301), 4);
}
