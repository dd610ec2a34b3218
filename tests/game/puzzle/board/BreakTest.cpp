/*
 * Checks what a break pass does to the board: which cells an effect reaches, what survives a hit,
 * and how the score and shakes come out. Most tests either tap a block and step once, or queue
 * blocks by hand with BreakBlock and call BreakListUpdate themselves to see what it returns.
 * Results come from the fixture's records (checkedBlocks, shakes, launched) and from the ids left
 * in the cells. Settle brings the board to rest afterwards, so values that belong to the pass are
 * read before it.
 */
#include "PuzzleFixture.h"

namespace {

class Puzzle_Break : public PuzzleFixture {
protected:
    // A filler board with one block at (4, 4).
    void OneAtTheCentre(char symbol) {
        // Rows are listed top first and the last one is y 0, so the first of five rows is y 4.
        std::string row = "~~~~~~~~~";
        row[4] = symbol;
        Board({row, "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"});
    }
    // Closed form of a series that starts at 100 and grows by 10 a block: 100 + 110 + 120 = 330
    // for n = 3.
    static int SeriesScore(int n) { return n * 100 + 10 * n * (n - 1) / 2; }
};

TEST_F(Puzzle_Break, EachBlockOfAPassScoresTenMoreThanTheOneBefore) {
    OneAtTheCentre('|');
    Tap(4, 4);
    Step();
    EXPECT_EQ(checkedBlocks.size(), 9u);
    EXPECT_EQ(main->score, 1260);
    ASSERT_FALSE(shakes.empty());
    EXPECT_EQ(shakes.front(), BoardShakeForce::ONE);
    // The same score after settling shows that neither the fall nor the refill adds points here.
    Settle();
    EXPECT_EQ(main->score, 1260);
}

TEST_F(Puzzle_Break, EveryEffectReachesItsCells) {
    struct Case {
        int id;
        int destroyed;
        BoardShakeForce shake;
    };
    // Count and score check each other: 17 blocks must give 1700 + 1360 = 3060, so a cell missed
    // or hit twice shows up in the total.
    const Case cases[] = {
        {10, 9, BoardShakeForce::ONE},   {11, 9, BoardShakeForce::ONE},    {12, 9, BoardShakeForce::ONE},
        {13, 17, BoardShakeForce::TWO},  {50, 49, BoardShakeForce::THREE}, {53, 45, BoardShakeForce::THREE},
        {54, 81, BoardShakeForce::NONE}, {51, 27, BoardShakeForce::THREE}, {52, 27, BoardShakeForce::THREE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Board({});
        main->CreateBlockInSlot(c.id, 4, 4);
        // Cleared after the block is placed, so the checks below see this tap alone, whatever
        // earlier rows left behind.
        checkedBlocks.clear();
        shakes.clear();
        main->score = 0;
        Tap(4, 4);
        Step();
        EXPECT_EQ(checkedBlocks.size(), static_cast<size_t>(c.destroyed));
        EXPECT_EQ(main->score, SeriesScore(c.destroyed));
        ASSERT_EQ(shakes.size(), 1u);
        EXPECT_EQ(shakes[0], c.shake);
        Settle();
        ExpectLinksHold();
    }
}

TEST_F(Puzzle_Break, ABombInTheCornerHitsOnlyCellsOnTheBoardAndAChainStateTakesItsHit) {
    for (bool rope : {false, true}) {
        SCOPED_TRACE(rope ? "rope at 1,1" : "plain");
        Board({"~~~", "*~~"});
        if (rope) main->SlotAt(1, 1)->SetSlotData(kRopeID);
        int spared = IdAt(1, 1);
        main->score = 0;
        Tap(0, 0);
        Step();
        // Four cells around (0, 0) lie on the board: 100 + 110 + 120 + 130 = 460. The rope keeps
        // (1, 1) out of the series, which leaves three blocks and 330.
        EXPECT_EQ(main->score, rope ? 330 : 460);
        if (rope) {
            EXPECT_EQ(IdAt(1, 1), spared);
            EXPECT_EQ(SlotIdAt(1, 1), -1);
        }
        Settle();
    }
}

TEST_F(Puzzle_Break, UnbreakableAndBottomBlocksWithstandEffectsButLoseTheirStates) {
    Board({"-~#~D~V~~"}, {"~~i~i~~~~"});
    Tap(0, 0);
    Step();
    EXPECT_EQ(IdAt(2, 0), 504);
    EXPECT_EQ(IdAt(4, 0), 102);
    EXPECT_EQ(IdAt(6, 0), 101);
    EXPECT_EQ(SlotIdAt(2, 0), -1);
    EXPECT_EQ(SlotIdAt(4, 0), -1);
    EXPECT_EQ(launched, (std::vector<int>{101}));
    // Block 101 stays in its cell but still launches, so it is reported once; it is the last 1 in
    // the sum below.
    EXPECT_EQ(std::count(checkedBlocks.begin(), checkedBlocks.end(), 101), 1);
    // The rocket and the five plain blocks of its row.
    EXPECT_EQ(checkedBlocks.size(), 1u + 5u + 1u);
}

TEST_F(Puzzle_Break, AMirrorReachesItsColourThroughStatesThatBreakWithTheBlock) {
    Board({"~R~~R~", "~~~~~~", "M~~~~C"}, {"~i~~c~", "", ""});
    Tap(0, 0);
    Step();
    EXPECT_EQ(IdAt(1, 2), -1) << "a red on ice breaks, ice and all";
    EXPECT_EQ(SlotIdAt(1, 2), -1);
    EXPECT_EQ(IdAt(4, 2), 1) << "a rope takes the hit for its block";
    EXPECT_EQ(SlotIdAt(4, 2), -1);
    EXPECT_EQ(IdAt(5, 0), -1) << "a red balloon is red too";
}

TEST_F(Puzzle_Break, ThePassReportsOnlyWhatItDid) {
    Board({"~~~~~~", "~~~~~~"}, {"~c~~~~", ""});
    EXPECT_FALSE(main->BreakListUpdate()) << "an empty queue";

    BlockBase* dead = main->BlockAt(0, 0);
    dead->blockHitPoint = 0;
    main->BreakBlock(dead);
    EXPECT_FALSE(main->BreakListUpdate()) << "a block without hit points";
    // Undoes the zero set by hand, so the passes below run without a block that has no hit points.
    dead->blockHitPoint = 1;

    main->BreakBlock(main->BlockAt(1, 1));
    EXPECT_TRUE(main->BreakListUpdate()) << "the rope took the hit";
    EXPECT_NE(IdAt(1, 1), -1);
    EXPECT_EQ(main->score, 0);

    BlockBase* tough = main->CreateBlockInSlot(kChainTwoID, 2, 0);
    main->BreakBlock(tough);
    EXPECT_TRUE(main->BreakListUpdate()) << "a hit that only damaged";
    EXPECT_EQ(main->score, 0);
    EXPECT_EQ(tough->blockHitPoint, 1);
    main->BreakBlock(tough);
    // Queued twice with one hit point left. The first entry breaks it for 100; counting the second
    // as well would give 100 + 110 = 210.
    main->BreakBlock(tough);
    EXPECT_TRUE(main->BreakListUpdate());
    EXPECT_EQ(main->score, 100) << "the second entry finds it gone";
}

TEST_F(Puzzle_Break, AStaleEntryNeverBreaksTheBlockThatReusedItsObject) {
    Board({});
    BlockBase* c = main->BlockAt(5, 5);
    main->BreakBlock(c);
    // Back in the pool without the queue hearing of it, then handed out again.
    main->SlotAt(5, 5)->block.Reset();
    c->ReturnToPool();
    BlockBase* again = main->CreateBlockInSlot(2, 5, 5);
    // The case needs the pool to hand back the very same object: the queued entry then points at a
    // live block, and its address alone cannot show that it is stale.
    ASSERT_EQ(again, c);
    EXPECT_FALSE(main->BreakListUpdate());
    EXPECT_EQ(IdAt(5, 5), 2);

    BlockBase* b = main->BlockAt(3, 3);
    main->BreakBlock(b);
    main->BreakBlock(b);
    main->ForcedBreakBlock(b);
    EXPECT_TRUE(main->breakList.empty()) << "a removed block leaves the queue";
}

TEST_F(Puzzle_Break, ABlockThatLostItsCellStillFiresFromWhereItStood) {
    OneAtTheCentre('|');
    BlockBase* rocket = main->BlockAt(4, 4);
    // As when a special block took over its cell.
    main->BreakBlock(rocket);
    BlockBase* special = main->CreateBlock(10, 4, 4);
    main->SlotAt(4, 4)->block = eng::HandleOf(special);
    // Both directions of the link are rewired by hand, cell to block and block to cell. The queued
    // rocket is left with no cell to tell where it stands.
    special->SetSlot(main->SlotAt(4, 4));
    rocket->SetSlot(nullptr);
    EXPECT_TRUE(main->BreakListUpdate());
    // The rocket, then its column: the special in its old cell (which fires its own bomb) and
    // the rest of the column.
    EXPECT_GE(checkedBlocks.size(), 9u);
    EXPECT_EQ(checkedBlocks.front(), 12);
}

}  // namespace
