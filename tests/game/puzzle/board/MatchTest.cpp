/*
 * Drives small boards drawn as text through the matching step, mostly with red lines and squares,
 * and checks what gets queued, created and hit. Swipe tests go through the swap state until the
 * matches sit in breakList; the others call DoMatchAll directly, so no swapped cell decides where
 * a special lands. BreakListUpdate or Settle then plays the queue, and the fixture's lists of
 * checked, launched and logged items show the effects. The last row of a board is y 0, so a dy of
 * -1 moves a block down.
 */
#include "PuzzleFixture.h"

namespace {

class Puzzle_Match : public PuzzleFixture {
protected:
    // After the swipe's swap has played and its matches were queued.
    void SwipeAndMatch(int x, int y, int dx, int dy) {
        Swipe(x, y, dx, dy);
        StepUntil([&] { return main->puzzleState != PuzzleState::SWAP; });
        // A failed ASSERT returns from this helper only, so the calling test still runs on to its
        // own checks.
        ASSERT_EQ(main->puzzleState, PuzzleState::DELETE);
    }
    // Counts entries, not distinct blocks: a block queued twice gives 2, which the chain test
    // relies on. Null entries are skipped.
    int QueuedCount(int id) const {
        int n = 0;
        for (auto& r : main->breakList)
            if (r && r->GetBlockID() == id) ++n;
        return n;
    }
    bool IsRowRocket(int id) const { return id == 11 || id == 12; }
};

TEST_F(Puzzle_Match, ALineOfFiveLeavesACrossLinkedOnTheSwappedCell) {
    Board({"~~R~~", "RRBRR"});
    BlockBase* replaced = main->BlockAt(2, 1);
    SwipeAndMatch(2, 1, 0, -1);
    BlockBase* cross = main->BlockAt(2, 0);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetBlockID(), 13);
    EXPECT_EQ(cross->GetSlot(), main->SlotAt(2, 0));
    EXPECT_EQ(replaced->GetSlot(), nullptr) << "the matched block it replaced breaks without a cell";
    EXPECT_EQ(QueuedCount(1), 5);
    EXPECT_EQ(LogsWith("なにかある : Cross"), 1);
    Settle();
    EXPECT_EQ(IdAt(2, 0), 13);
    // Each block of the line scores 10 more than the one before, starting at 100: 600 for five.
    EXPECT_EQ(main->score, 100 + 110 + 120 + 130 + 140);
    ExpectLinksHold();
}

TEST_F(Puzzle_Match, AnLOrTShapeMakesARowRocketEvenWithAnArmOfFive) {
    // The red drops from (2, 4) to (2, 3). It completes five across at y 3 and three down from
    // there to y 1; the shared corner counts once, so 5 + 3 - 1 = 7 are queued.
    Board({"~~R~~", "RRBRR", "~~R~~", "~~R~~", "~~~~~"});
    SwipeAndMatch(2, 4, 0, -1);
    EXPECT_TRUE(IsRowRocket(IdAt(2, 3))) << IdAt(2, 3);
    EXPECT_EQ(QueuedCount(1), 7);
}

TEST_F(Puzzle_Match, TheSwappedCellsSpecialFollowsTheRuleOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int x, y, dy;
        int special;  // -1: a row rocket
    };
    // In the first case the red lands on (1, 4), completing four across at y 4 and also the square
    // with (0, 4), (0, 3) and (1, 3). The square's 10 has to win over the line's rocket.
    const Case cases[] = {
        // Its square comes before its line of four.
        {"a square inside a line of four", {"~R~~", "RBRR", "RR~~"}, 1, 5, -1, 10},
        {"a line of four", {"~R~~", "RBRR", "~~~~"}, 1, 5, -1, -1},
        {"a square", {"~R~~", "RB~~", "RR~~"}, 1, 5, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows = c.rows;
        // Three rows of filler below lift the drawn rows to y 3 to 5, which is why the swipes
        // start at y 5.
        rows.insert(rows.end(), {"~~~~", "~~~~", "~~~~"});
        Board(rows);
        SwipeAndMatch(c.x, c.y, 0, c.dy);
        int id = IdAt(c.x, c.y + c.dy);
        if (c.special == -1)
            EXPECT_TRUE(IsRowRocket(id)) << id;
        else
            EXPECT_EQ(id, c.special);
        Settle();
    }
}

TEST_F(Puzzle_Match, TheBoardWidePassPutsSpecialsInTheMiddleOfTheirLines) {
    struct Case {
        std::vector<std::string> rows;
        int x, y;
        int special;  // -1: a row rocket
        int matched;
    };
    // A line of four has no exact middle: reds on x 2 to 5 put the special at x 3, the left one of
    // the two. Five reds on x 2 to 6 put it at x 4.
    const Case cases[] = {
        {{"~~RRRR~~~", "~~~~~~~~~"}, 3, 1, -1, 4},
        {{"~~RRRRR~~", "~~~~~~~~~"}, 4, 1, 13, 5},
        // Overlapping squares make one bomb, at the lower left.
        {{"~~RRR~~~~", "~~RRR~~~~", "~~~~~~~~~"}, 2, 1, 10, 6},
        {{"~~RR~~~~~", "~~RR~~~~~", "~~RR~~~~~", "~~~~~~~~~"}, 2, 1, 10, 6},
    };
    for (const Case& c : cases) {
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) main->ForcedBreakBlock(main->BlockAt(x, y));
        Board(c.rows);
        // Empties the queue so that QueuedCount sees just what the next DoMatchAll adds.
        main->breakList.clear();
        EXPECT_TRUE(main->DoMatchAll());
        int specials = 0;
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y)
                if (int id = IdAt(x, y); id >= 10 && id <= 13) ++specials;
        // Counted over the whole board, so a second special from an overlapping square would show.
        EXPECT_EQ(specials, 1);

        int id = IdAt(c.x, c.y);
        if (c.special == -1)
            EXPECT_TRUE(IsRowRocket(id)) << id;
        else
            EXPECT_EQ(id, c.special);
        EXPECT_EQ(QueuedCount(1), c.matched);
        ExpectLinksHold();
    }
}

TEST_F(Puzzle_Match, AChainBlockBetweenTwoMatchesIsHitTwice) {
    for (char chain : {'C', 'E'}) {
        SCOPED_TRACE(chain);
        Board({"~RRR~", std::string("~~") + chain + "~~", "~RRR~", "~~~~~", "~~~~~", "~~~~~", "~~~~~"});
        // Both rounds use the same board object, so the queue, the list of checked blocks and the
        // score start afresh for the second chain.
        main->breakList.clear();
        checkedBlocks.clear();
        main->score = 0;
        int id = chain == 'C' ? 505 : kChainTwoID;
        ASSERT_TRUE(main->DoMatchAll());
        // The chain at (2, 5) has a red from the upper line above it and one from the lower line
        // below it, and each queues it.
        EXPECT_EQ(QueuedCount(id), 2);
        EXPECT_TRUE(main->BreakListUpdate());
        // Either way it goes once, and scores once.
        EXPECT_EQ(std::count(checkedBlocks.begin(), checkedBlocks.end(), id), 1);
        // Six reds and the chain block, which counts once despite its two entries.
        EXPECT_EQ(checkedBlocks.size(), 7u);
        EXPECT_EQ(IdAt(2, 5), -1);
        Settle();
    }
}

TEST_F(Puzzle_Match, AMatchClearsTheChainStatesOfNeighboursThatHoldABlock) {
    // Two ropes touch the line: one under a block at (1, 1), one on the empty cell (3, 0). The
    // first alone is cleared and reported.
    Board({"~~~~", "RRR."}, {"~c~~", "~~~c"});
    main->DoMatchAll();
    EXPECT_EQ(SlotIdAt(1, 1), -1);
    EXPECT_EQ(IdAt(1, 1), IdOf('~', 1, 1)) << "the block on the cleared state stays";
    EXPECT_EQ(SlotIdAt(3, 0), kRopeID) << "an empty neighbouring cell is not looked at";
    EXPECT_EQ(checkedSlots, (std::vector<int>{kRopeID}));
}

TEST_F(Puzzle_Match, AChainTimedNeighbourFliesToTheGoalsAndStays) {
    Board({"RRRV"});
    main->DoMatchAll();
    EXPECT_TRUE(main->BreakListUpdate());
    EXPECT_EQ(launched, (std::vector<int>{101}));
    EXPECT_EQ(std::count(checkedBlocks.begin(), checkedBlocks.end(), 101), 1);
    // Being hit sends it to the goals once but, unlike the reds, does not take it off its cell.
    EXPECT_EQ(IdAt(3, 0), 101);
}

TEST_F(Puzzle_Match, ABottomLeaverOnTheBottomRowLeavesWithoutAMatch) {
    std::vector<int> darma;
    main->ui.launchDarma = [&](BlockBase* b) { darma.push_back(b->GetBlockID()); };
    Board({"~~~~D~~~~", "~~~~D~~~~"});
    // The return value tells whether something matched, not whether something was queued, so a
    // caller must not read false as an empty queue.
    EXPECT_FALSE(main->DoMatchAll()) << "no match; the leaver is only queued";
    EXPECT_EQ(darma, (std::vector<int>{102}));
    EXPECT_EQ(QueuedCount(102), 1);
    EXPECT_TRUE(main->BreakListUpdate());
    EXPECT_EQ(IdAt(4, 0), -1);
    EXPECT_EQ(IdAt(4, 1), 102);
}

TEST_F(Puzzle_Match, ABottomLeaverThatCannotBeHitEndsTheCascade) {
    Board({"~~~~Z~~~~"});
    main->DoMatchAll();
    main->BreakBlock(main->BlockAt(4, 0));
    EXPECT_FALSE(main->BreakListUpdate()) << "nothing was hit: no cascade, no turn";
    // The fall is entered by hand, as the queue reported no hit. The board has to come to rest in
    // READY instead of going round the cascade again.
    main->ChangePuzzleState(PuzzleState::FALL);
    Settle(200);
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
}

TEST_F(Puzzle_Match, BlocksWithoutHitPointsOrLeavingCannotMatch) {
    Board({"RRR~"});
    // A spent block in the middle splits the line, leaving no run of three from (0, 0). With its
    // hit point back, the same call finds all three.
    main->BlockAt(1, 0)->blockHitPoint = 0;
    EXPECT_TRUE(main->FindMatchHorizontal(0, 0).empty());
    main->BlockAt(1, 0)->blockHitPoint = 1;
    EXPECT_EQ(main->FindMatchHorizontal(0, 0).size(), 3u);
}

}  // namespace
