/*
 * Checks bosses: blocks that fill a rectangle of cells and act as one body. Stage lays a pattern
 * in which K marks boss cells and bossID picks the kind. The cells share hit points, a picture cut
 * in pieces and, for most kinds here, a badge, while bossList holds one entry per boss, its bottom
 * left cell or anchor. Damage sets needBossEffect and marks cells, and BOSS_EFFECT then lets the
 * hurt bosses act and clears the flag. Some tests go through these states; others start a
 * BossActions routine directly to see one action alone.
 */
#include "RulesBoardFixture.h"
#include "puzzle/board/BossActions.h"

using Puzzle_Boss = RulesBoardFixture;

namespace {

// Each cell of a formed boss stands where its piece says, from the anchor at (ax, ay).
void ExpectBossAt(const PuzzleMain& main, int ax, int ay, int w, int h) {
    // The anchor is the bottom left cell, so the loops only add to its position. Pieces are
    // numbered from 1: for an anchor at (2, 0), the cell (4, 1) must be piece 3 across and 2 up.
    BlockBase* anchor = main.BlockAt(ax, ay);
    ASSERT_NE(anchor, nullptr);
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            BossBlock* part = BossBlock::Of(main.BlockAt(ax + j, ay + i));
            ASSERT_NE(part, nullptr) << "no boss cell at " << ax + j << "," << ay + i;
            EXPECT_EQ(part->chunkX, j + 1);
            EXPECT_EQ(part->chunkY, i + 1);
        }
}

}  // namespace

TEST_F(Puzzle_Boss, FormsOnePictureInPiecesWithItsBadgeBottomRight) {
    Stage({"~~KKK~~~~", "~~KKK~~~~"});
    ASSERT_EQ(main->bossList.size(), 1u);
    // One entry stands for all six cells.
    EXPECT_TRUE(main->bossList[0] == main->BlockAt(2, 0));
    ExpectBossAt(*main, 2, 0, 3, 2);
    for (int x = 2; x <= 4; ++x)
        for (int y = 0; y <= 1; ++y) {
            BossBlock* part = PartAt(x, y);
            EXPECT_EQ(part->chunkWidth, 3);
            EXPECT_EQ(part->chunkHeight, 2);
            // Each cell lists the others but not itself: 3 * 2 - 1 = 5.
            EXPECT_EQ(part->bodyBlockList.size(), 5u);
            // The badge belongs to the bottom right cell alone; the other cells have none.
            EXPECT_EQ(static_cast<bool>(part->bossUI), x == 4 && y == 0) << x << "," << y;
            // 330 x 220 in 110-pixel pieces; pictures count rows from the top, pieces from the bottom.
            const eng::SpritePtr& piece = main->BlockAt(x, y)->blockImage->sprite;
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->rect.w, 110);
            EXPECT_EQ(piece->rect.h, 110);
            EXPECT_EQ(piece->rect.x, 110.f * static_cast<float>(x - 2));
            EXPECT_EQ(piece->rect.y, y == 0 ? 110.f : 0.f);
        }
    BossBlockUI* badge = PartAt(4, 0)->bossUI.Get();
    EXPECT_EQ(badge->hpText->text, "3");
    EXPECT_EQ(badge->hpMax, 3);
}

TEST_F(Puzzle_Boss, SharesItsHitPointsAndBreaksOnceScoringOnce) {
    Stage({"~~KKK~~~~", "~~KKK~~~~"});
    // Two cells in one pass: two hits for every cell.
    main->BreakBlock(main->BlockAt(2, 0));
    // Three hit points less two hits leave 1, and cells that were not touched lose the same two.
    main->BreakBlock(main->BlockAt(3, 1));
    EXPECT_TRUE(main->BreakListUpdate());
    for (int x = 2; x <= 4; ++x)
        for (int y = 0; y <= 1; ++y) {
            EXPECT_EQ(main->BlockAt(x, y)->blockHitPoint, 1);
            EXPECT_TRUE(PartAt(x, y)->IsDamaged);
        }
    EXPECT_EQ(PartAt(4, 0)->bossUI->hpText->text, "1");
    EXPECT_TRUE(main->needBossEffect);
    // Damage alone brings no score; points come when the boss breaks.
    EXPECT_EQ(main->score, 0);
    // Held as a handle because the badge is destroyed later in the test. A handle turns false
    // then, where a raw pointer would dangle.
    eng::Handle<BossBlockUI> badge = PartAt(4, 0)->bossUI;
    main->BreakBlock(main->BlockAt(4, 1));
    EXPECT_TRUE(main->BreakListUpdate());
    for (int x = 2; x <= 4; ++x)
        for (int y = 0; y <= 1; ++y) EXPECT_EQ(main->BlockAt(x, y), nullptr);
    // Six cells break, but the boss scores and counts towards the goals once.
    EXPECT_EQ(main->score, Config::BLOCK_SCORE);
    EXPECT_EQ(checkedBlocks, std::vector<int>{800});
    EXPECT_TRUE(main->bossList.empty());
    ASSERT_TRUE(badge);
    // The badge is hidden at once but still exists; it goes only when its cell is cleared away
    // within the next second.
    EXPECT_FALSE(badge->gameObject().activeSelf());
    Step(60);
    EXPECT_FALSE(badge) << "the badge goes with its cell";
}

TEST_F(Puzzle_Boss, AOneCellBossIsItsOwnPieceAndBadge) {
    bossID = 840;
    Stage({"~~~~~~~~~", "~~~~K~~~~"});
    BossBlock* part = PartAt(4, 0);
    EXPECT_EQ(part->chunkX, 1);
    EXPECT_EQ(part->chunkY, 1);
    EXPECT_TRUE(part->bossUI);
    const eng::SpritePtr& piece = main->BlockAt(4, 0)->blockImage->sprite;
    // A boss of one cell shows its whole 220 x 220 picture uncut, not a 110-pixel piece.
    EXPECT_EQ(piece->rect, (eng::Rect{0, 0, 220, 220}));
}

TEST_F(Puzzle_Boss, ABigObstacleHasNoBadgeButSharesItsHitPoints) {
    bossID = 850;
    Stage({"~~KK~~~~~", "~~KK~~~~~"});
    for (int x = 2; x <= 3; ++x)
        for (int y = 0; y <= 1; ++y) EXPECT_FALSE(PartAt(x, y)->bossUI);
    main->BreakBlock(main->BlockAt(2, 1));
    main->BreakListUpdate();
    // The hit on (2, 1) lowers all four cells alike, badge or not.
    for (int x = 2; x <= 3; ++x)
        for (int y = 0; y <= 1; ++y) EXPECT_EQ(main->BlockAt(x, y)->blockHitPoint, 2);
}

TEST_F(Puzzle_Boss, ADownGradeChangesEveryPieceMarksEveryCellAndTheBossActs) {
    bossID = 810;
    Stage({"~~KKK~~~~", "~~KKK~~~~"});
    // The middle top cell is hit: not the badge cell, not the anchor.
    main->BreakBlock(main->BlockAt(3, 1));
    main->BreakListUpdate();
    // Clears what the first hit marked, so that the marks and the flag checked below can come only
    // from the second hit, the one that changes the boss.
    for (BossBlock* part : {PartAt(2, 0), PartAt(3, 0), PartAt(4, 0), PartAt(2, 1), PartAt(3, 1), PartAt(4, 1)})
        part->IsDamaged = false;
    main->needBossEffect = false;
    main->BreakBlock(main->BlockAt(3, 1));
    main->BreakListUpdate();
    for (int x = 2; x <= 4; ++x)
        for (int y = 0; y <= 1; ++y) {
            BlockBase* b = main->BlockAt(x, y);
            ASSERT_NE(b, nullptr);
            // Each cell takes the new id and starts again at 3 hit points, whichever cell was hit.
            EXPECT_EQ(b->GetBlockID(), 811);
            EXPECT_EQ(b->blockHitPoint, 3);
            EXPECT_TRUE(PartAt(x, y)->IsDamaged) << x << "," << y;
            // rfind with position 0 matches only at the start, so this tests the prefix of the
            // name.
            EXPECT_EQ(b->blockImage->sprite->name.rfind("boss_oni_rage_", 0), 0u) << b->blockImage->sprite->name;
        }
    BossBlockUI* badge = PartAt(4, 0)->bossUI.Get();
    EXPECT_EQ(badge->hpMax, 3);
    EXPECT_EQ(badge->hpText->text, "3");
    ASSERT_TRUE(main->needBossEffect);
    main->ChangePuzzleState(PuzzleState::BOSS_EFFECT);
    // The flag falls when the last hurt boss has acted, which makes it the sign that the effect is
    // over.
    StepUntil([this] { return !main->needBossEffect; });
    // It moved one column left or right, whole.
    BossBlock* anchor = BossBlock::Of(main->bossList[0].Get());
    ASSERT_NE(anchor, nullptr);
    int ax = main->bossList[0]->GetSlot()->fieldX;
    EXPECT_TRUE(ax == 1 || ax == 3) << ax;
    ExpectBossAt(*main, ax, 0, 3, 2);
    EXPECT_FALSE(anchor->IsDamaged);
}

TEST_F(Puzzle_Boss, AHurtBossActsAfterTheCascadeOfAPlayedMove) {
    bossID = 820;
    // The block to tap is at (3, 3), in the same column as the left half of the boss, whose anchor
    // is at (3, 0).
    Stage({
        "~~~|~~~~~",
        "~~~~~~~~~",
        "~~~KK~~~~",
        "~~~KK~~~~",
    });
    Tap(3, 3);
    bool sawBossTurn = false;
    StepUntil([&] {
        // BOSS_EFFECT comes and goes during the turn, so it is remembered once seen.
        sawBossTurn = sawBossTurn || main->puzzleState == PuzzleState::BOSS_EFFECT;
        return main->puzzleState == PuzzleState::READY && !main->IsBlockMoving();
    });
    EXPECT_TRUE(sawBossTurn);
    EXPECT_FALSE(main->needBossEffect);
    ASSERT_EQ(main->bossList.size(), 1u);
    BlockBase* anchor = main->bossList[0].Get();
    int ax = anchor->GetSlot()->fieldX;
    EXPECT_TRUE(ax == 2 || ax == 4) << ax;
    EXPECT_EQ(anchor->GetSlot()->fieldY, 0);
    ExpectBossAt(*main, ax, 0, 2, 2);
    for (BlockBase* b : BossBlock::Of(anchor)->GetBossBlockList()) {
        EXPECT_EQ(b->blockHitPoint, 3);
        EXPECT_FALSE(BossBlock::Of(b)->IsDamaged);
    }
    // The boss's own action costs no further turn.
    EXPECT_EQ(main->turnLimit, 19);
    ExpectLinksHold();
}

TEST_F(Puzzle_Boss, MovesOnlyWhereItMay) {
    struct Case {
        const char* name;
        int id;
        std::vector<std::string> rows, states;
        int ax, ay;  // where the anchor ends
    };
    // The bosses start in the bottom left corner, so right and up are the only ways left, and each
    // case has one possible result although a move may be chosen at random. In the second case X
    // closes the right and the boss goes up over R and B; in the third the states under R and B
    // close that way too.
    const Case cases[] = {
        {"a BossMoveH boss boxed in on its right stays", 820, {"KKX~", "KKX~"}, {}, 0, 0},
        {"a BossMoveHV boss boxed in moves up", 821, {"RB~~", "KKX~", "KKX~"}, {}, 0, 1},
        {"blocks on cell states stop it", 821, {"RB~~", "KKX~", "KKX~"}, {"ii", "", ""}, 0, 0},
        {"an empty cell with a state lets it in", 820, {"KK.X", "KK.X"}, {"  i", "  i"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the blocks of the previous case before the next pattern is laid.
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y)
                if (BlockBase* b = main->BlockAt(x, y)) main->ForcedBreakBlock(b);
        bossID = c.id;
        Stage(c.rows, c.states);
        int scoreBefore = main->score;
        // Runs the move by itself, without damage, shake or a change of state.
        main->StartRoutine(BossActions::EffectBossMove(eng::HandleOf(main), main->bossList[0]));
        Step(2);
        ExpectBossAt(*main, c.ax, c.ay, 2, 2);
        // Blocks crushed by the boss bring neither score nor goal counts.
        EXPECT_EQ(main->score, scoreBefore);
        EXPECT_TRUE(checkedBlocks.empty());
        if (c.ay == 1) {
            // It crushed the two plain blocks above it and left its bottom row empty.
            EXPECT_EQ(IdAt(0, 0), -1);
            EXPECT_EQ(IdAt(1, 0), -1);
        }
    }
}

TEST_F(Puzzle_Boss, AJumpLandsOnFreeCellsOnlyAndKeepsThePicture) {
    bossID = 822;
    Stage({"~~~~~~~~~", "~~~~~~~~~", "~~~~KK~~~", "~~~~KK~~~"});
    // The landing place varies, so eight jumps in a row are tried, each from where the last one
    // ended.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        BlockBase* anchor = main->bossList[0].Get();
        int ox = anchor->GetSlot()->fieldX, oy = anchor->GetSlot()->fieldY;
        int score = main->score;
        size_t counted = checkedBlocks.size();
        main->StartRoutine(BossActions::EffectBossWarp(eng::HandleOf(main), main->bossList[0]));
        // Read without a step in between: the jump is complete when StartRoutine returns.
        int nx = anchor->GetSlot()->fieldX, ny = anchor->GetSlot()->fieldY;
        // The two rectangles do not overlap: none of the old cells was free.
        EXPECT_TRUE(nx + 2 <= ox || ox + 2 <= nx || ny + 2 <= oy || oy + 2 <= ny) << nx << "," << ny;
        ExpectBossAt(*main, nx, ny, 2, 2);
        // What stood there left without score or goal count.
        EXPECT_EQ(main->score, score);
        EXPECT_EQ(checkedBlocks.size(), counted);
        // The jump leaves holes behind. A fall fills them, so the next round starts from a board
        // at rest.
        main->ChangePuzzleState(PuzzleState::FALL);
        Settle();
        ExpectLinksHold();
    }
}

TEST_F(Puzzle_Boss, TheDropTakesTheLastGenerationIdAndNothingWithoutAList) {
    bossID = 823;
    Stage({"~~~~~~~~~", "~~~~KK~~~", "~~~~KK~~~"});
    // Three different ids, so the one that appears shows which entry was taken: the last.
    main->generateData.list = {1, 2, kInertID};
    main->StartRoutine(BossActions::EffectBossCreateBlock(eng::HandleOf(main)));
    EXPECT_EQ(CountOf(kInertID), 1);
    // With nothing to draw from, the board must stay as it is. The ids are compared cell by cell,
    // before and after.
    main->generateData.list.clear();
    std::vector<int> before;
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) before.push_back(IdAt(x, y));
    main->StartRoutine(BossActions::EffectBossCreateBlock(eng::HandleOf(main)));
    Step(2);
    std::vector<int> after;
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) after.push_back(IdAt(x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(main->score, 0);
}

TEST_F(Puzzle_Boss, ATurnTimedBossActsOnceFromItsAnchor) {
    bossID = 830;
    Stage({"~~~~~~~~~", "~~~~KK~~~", "~~~~KK~~~"});
    // Entering TURN_EFFECT is enough to set this kind off; no hit or damage mark is needed.
    main->ChangePuzzleState(PuzzleState::TURN_EFFECT);
    Step(2);
    ASSERT_EQ(main->bossList.size(), 1u);
    BlockBase* anchor = main->bossList[0].Get();
    ASSERT_NE(anchor, nullptr);
    int ax = anchor->GetSlot()->fieldX;
    // From column 4, one move ends at 3 or 5. A second one would end at 2, 4 or 6, so this also
    // catches a boss that acts once for each of its cells.
    EXPECT_TRUE(ax == 3 || ax == 5) << "moved " << ax - 4 << " columns";
    ExpectBossAt(*main, ax, 0, 2, 2);
    Settle();
    ExpectLinksHold();
}

TEST_F(Puzzle_Boss, ADestroyedBossNeverActs) {
    bossID = 831;
    Stage({"~~~~~~~~~", "~~~~KK~~~", "~~~~KK~~~"});
    // Stores the other blocks in the order of the scan, so the loop below can walk the list in
    // step with the grid. This works only while each cell outside the boss holds a block, because
    // empty ones are not stored.
    std::vector<BlockBase*> others;
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y)
            if (BlockBase* b = main->BlockAt(x, y); b && !b->IsBossBlock()) others.push_back(b);
    // One hit is enough to break this boss. The frames after it leave time for an action that must
    // not come.
    main->BreakBlock(main->BlockAt(5, 1));
    EXPECT_TRUE(main->BreakListUpdate());
    Step(3);
    size_t i = 0;
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            if (x >= 4 && x <= 5 && y <= 1) {
                EXPECT_EQ(main->BlockAt(x, y), nullptr);
                continue;
            }
            EXPECT_EQ(main->BlockAt(x, y), others[i++]) << "cell " << x << "," << y << " changed";
        }
    // The boss's own points and nothing more: no other block was broken.
    EXPECT_EQ(main->score, Config::BLOCK_SCORE);
}

TEST_F(Puzzle_Boss, TheBossListForgetsCellsThatWentBackToThePool) {
    bossID = 820;
    Stage({"~~~~~~~~~", "~~~~KK~~~", "~~~~KK~~~"});
    std::vector<eng::Object*> objects;
    for (int x = 4; x <= 5; ++x)
        for (int y = 0; y <= 1; ++y) {
            BlockBase* b = main->BlockAt(x, y);
            // Marked as hurt on purpose: if the list still held these cells, the effect at the end
            // would have something to act on.
            BossBlock::Of(b)->IsDamaged = true;
            objects.push_back(&b->gameObject());
            main->ForcedBreakBlock(b);
        }
    // Fills the same four cells again at once, so that the objects just given back are the ones
    // handed out.
    for (int x = 4; x <= 5; ++x)
        for (int y = 0; y <= 1; ++y) main->CreateBlockInSlot(kInertID, x, y);
    Step();
    // The same objects, handed out again as plain blocks, carry no boss part or badge.
    for (eng::Object* o : objects) {
        EXPECT_EQ(o->GetComponent<BossBlock>(), nullptr);
        EXPECT_EQ(o->GetComponentInChildren<BossBlockUI>(true), nullptr);
    }
    main->needBossEffect = true;
    main->ChangePuzzleState(PuzzleState::BOSS_EFFECT);
    // With no boss listed, the flag falls during the change of state itself, with no frame run.
    EXPECT_FALSE(main->needBossEffect);
    EXPECT_EQ(CountOf(kInertID), 4);
}

TEST_F(Puzzle_Boss, FallsRowByRowAndOnlyWhenItsWholeRowCan) {
    // All three cells under the boss are empty, so both rows come down by one and the anchor ends
    // at (2, 0).
    Stage({"~~KKK~~~~", "~~KKK~~~~", "~~...~~~~"});
    main->ChangePuzzleState(PuzzleState::FALL);
    Settle();
    ExpectBossAt(*main, 2, 0, 3, 2);
    ExpectLinksHold();
    for (int x = 2; x <= 4; ++x) EXPECT_NE(IdAt(x, 2), -1) << "the top is refilled";

    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y)
            if (BlockBase* b = main->BlockAt(x, y)) main->ForcedBreakBlock(b);
    // Here R stands under the right column only. That one support holds the whole row, so the boss
    // stays at row 1 and the holes at (2, 0) and (3, 0) remain, since nothing can pass it.
    Stage({"~~KKK~~~~", "~~KKK~~~~", "~~..R~~~~"});
    main->ChangePuzzleState(PuzzleState::FALL);
    Settle();
    ExpectBossAt(*main, 2, 1, 3, 2);
    EXPECT_EQ(IdAt(2, 0), -1);
    EXPECT_EQ(IdAt(3, 0), -1);
}

TEST_F(Puzzle_Boss, TheBadgeColoursRunFromNoneToFull) {
    struct Case {
        const char* code;
        eng::Color color;
    };
    // Accepted are a # and six or eight hex digits in either case, the last two being alpha: 80 is
    // 128 of 255. A wrong digit, a missing # or an empty text gives black.
    const Case codes[] = {
        {"#FF0034", eng::Color::Rgb(0xff0034)}, {"#0028ff", eng::Color::Rgb(0x0028ff)},
        {"#00000080", {0, 0, 0, 128 / 255.f}},  {"#GG0000", eng::Color::Black()},
        {"FF0000", eng::Color::Black()},        {"", eng::Color::Black()},
    };
    for (const Case& c : codes) EXPECT_EQ(BossBlockUI::GetColor(c.code), c.color) << c.code;

    eng::Object* badge = BuildBossBlockHP(world, nullptr);
    BossBlockUI* ui = badge->GetComponent<BossBlockUI>();
    ui->SetHP(4, 4);
    EXPECT_EQ(ui->image->color, eng::Color::Rgb(0x0028ff));
    EXPECT_EQ(ui->hpText->color, eng::Color::Rgb(0xdddddd));
    EXPECT_EQ(ui->hpText->text, "4");
    // The maximum of 4 is kept from the call before. The colour runs from blue when full to red at
    // none, so with 1 of 4 left red is at 1 - 1/4 = 0.75.
    ui->SetHP(1);
    EXPECT_NEAR(ui->image->color.r, 0.75f, 1e-4);
    ui->SetHP(0);
    EXPECT_EQ(ui->image->color, eng::Color::Rgb(0xff0034));
    EXPECT_EQ(ui->outline->outlineColor, eng::Color::Rgb(0x770000));
    // At zero the badge hides itself.
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(Puzzle_Boss, HurtBossesActOneAfterAnother) {
    bossID = 820;
    Stage({"~~~~~~~~~", "KK~~~KK~~", "KK~~~KK~~"});
    ASSERT_EQ(main->bossList.size(), 2u);
    // The marks are set by hand on both bosses, so both are due in the same effect.
    for (int x : {0, 1, 5, 6})
        for (int y : {0, 1}) PartAt(x, y)->IsDamaged = true;
    main->needBossEffect = true;
    BlockBase* first = main->bossList[0].Get();
    BlockBase* second = main->bossList[1].Get();
    // The shake moves only the picture, not the cell, so the picture's object is watched.
    eng::Object* secondPicture = &second->blockImage->gameObject();
    main->ChangePuzzleState(PuzzleState::BOSS_EFFECT);
    int firstMoved = -1, secondShook = -1;
    // Notes the first frame of each event, with -1 for not yet. The limit of 600 frames ends the
    // loop if the effect never finishes.
    for (int frame = 0; frame < 600 && main->needBossEffect; ++frame) {
        if (firstMoved < 0 && first->GetSlot()->fieldX != 0) firstMoved = frame;
        if (secondShook < 0 && secondPicture->transform.position.x != 0) secondShook = frame;
        Step();
    }
    EXPECT_FALSE(main->needBossEffect);
    // The first shakes for about 0.75 s and pauses 0.1 s before it moves; the second starts its
    // shake after the first's move and another pause.
    EXPECT_GT(firstMoved, Config::FRAME_RATE * 3 / 4);
    // At 60 frames a second this is a gap of at least 6 frames, after a first move later than
    // frame 45. A negative gap would mean that the two bosses acted at the same time.
    EXPECT_GE(secondShook - firstMoved, Config::FRAME_RATE / 10);
    EXPECT_EQ(first->GetSlot()->fieldX, 1) << "the left edge leaves it only one way";
    EXPECT_EQ(secondPicture->transform.position.x, 0) << "the shake ends at home";
}
