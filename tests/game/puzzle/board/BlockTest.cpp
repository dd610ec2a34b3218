/*
 * Tests single blocks and cells on a board of filler: how a block carries out swap, fall and
 * delete orders, what hits do to it, how cell states limit it, and how it returns to the pool.
 * Most cases give an order or a hit directly and then step frames, without going through touches.
 * What must happen inside the call is checked before the first step, and what needs time after it.
 * Break effects exist only in the cases that add an effect controller themselves.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "PuzzleFixture.h"
#include "input/Collider2D.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "render/Particles.h"

namespace {

class Puzzle_Block : public PuzzleFixture {
protected:
    // An empty list of rows gives filler in every cell, so a case can pick any cell and find a
    // block that is part of no line.
    void SetUp() override {
        PuzzleFixture::SetUp();
        Board({});
    }
    // Positions in the board's own space, where y points up. Touches use canvas positions instead,
    // so the two must not be mixed.
    eng::Vec2 Cell(int x, int y) const { return PuzzleLayout::CellLocal(x, y); }
    // The picture is an object of its own below the block, so it can bounce while the block's
    // position stays put.
    eng::Object& PictureOf(BlockBase* b) const { return b->blockImage->gameObject(); }
};

TEST_F(Puzzle_Block, ASwapMovesEightUnitsAFrameAndLandsOnItsCellInFourteenFrames) {
    BlockBase* b = main->BlockAt(0, 0);
    b->AddOrderSwap(Cell(1, 0));
    Step();
    EXPECT_FLOAT_EQ(b->GetPos().x, Cell(0, 0).x + 8);
    // The 1 is the frame stepped above. Thirteen frames of 8 units make 104, and the fourteenth
    // covers the rest and stops exactly on the cell.
    int frames = 1 + StepUntil([&] { return !b->IsLeftOrder(); });
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(b->GetPos(), Cell(1, 0));
}

TEST_F(Puzzle_Block, AFallAcceleratesThenBouncesFourUnitsAndLands) {
    BlockBase* b = main->BlockAt(0, 0);
    eng::Vec2 end = Cell(0, 0);
    // Lifts the block above its own cell, so that it falls home and no other cell is involved.
    b->SetPos(end + eng::Vec2{0, 110});
    b->AddOrderFall(end);
    // Index i holds the height after i frames, with the start at 0. The cap of 200 keeps a fall
    // that never ends from hanging the test.
    std::vector<float> ys{b->GetPos().y};
    while (b->IsLeftOrder() && ys.size() < 200) {
        Step();
        ys.push_back(b->GetPos().y);
    }
    ASSERT_FALSE(b->IsLeftOrder());
    EXPECT_EQ(b->GetPos(), end);
    // The fall itself: each frame covers more ground than the one before.
    size_t landed = 0;
    while (landed < ys.size() && ys[landed] > end.y) ++landed;
    ASSERT_GT(landed, 3u);
    // Compares each frame's drop with the one before, with a little room for rounding. The landing
    // frame is left out because the cell may cut its drop short.
    for (size_t i = 2; i < landed; ++i) EXPECT_GT(ys[i - 1] - ys[i], ys[i - 2] - ys[i - 1] - 1e-3f) << "frame " << i;
    EXPECT_EQ(landed, 13u);
    // Then up 4, down 4 and home, six frames a leg.
    EXPECT_FLOAT_EQ(*std::max_element(ys.begin() + static_cast<long>(landed), ys.end()), end.y + 4);
    EXPECT_FLOAT_EQ(*std::min_element(ys.begin(), ys.end()), end.y - 4);
    // Three legs of six frames follow the landing frame: 1 start value + 13 frames of fall + 18 of
    // bounce make 32 entries.
    EXPECT_EQ(ys.size() - landed - 1, 18u);
}

TEST_F(Puzzle_Block, ABlockSpawnedAboveTheBoardIsHiddenUntilItFallsIntoIt) {
    BlockBase* b = main->CreateBlock(1, eng::Vec2{Cell(0, 8).x, 770});
    b->AddOrderFall(Cell(0, 8));
    EXPECT_EQ(b->blockImage->color, eng::Color::Clear());
    // Stops at the first frame below the limit, so the picture has to turn visible in that very
    // frame and not one later.
    StepUntil([&] { return b->GetPos().y < PuzzleLayout::kHiddenFromY; });
    EXPECT_EQ(b->blockImage->color, eng::Color::White());
}

TEST_F(Puzzle_Block, AFallOfZeroLengthLandsAtOnce) {
    BlockBase* b = main->BlockAt(3, 3);
    b->AddOrderFall(b->GetPos());
    // No frame is stepped, so the order has to finish inside the call. A block told to fall to
    // where it stands must not count as moving.
    EXPECT_FALSE(b->IsLeftOrder());
}

TEST_F(Puzzle_Block, ANewOrderReplacesThePendingOneAndStartsWhereTheBlockStands) {
    BlockBase* b = main->BlockAt(4, 8);
    eng::Vec2 start = b->GetPos();
    b->AddOrderFall(start - eng::Vec2(0, 330));
    Step(8);
    eng::Vec2 midway = b->GetPos();
    // Makes sure the first fall is well under way; otherwise the check of the new start would pass
    // even if the block had jumped back.
    ASSERT_LT(midway.y, start.y - 20);
    b->AddOrderFall(start - eng::Vec2(0, 110));
    ASSERT_EQ(b->orders.size(), 1u);
    EXPECT_EQ(b->orders.front().pos, start - eng::Vec2(0, 110));
    // From where it stood, not from the first fall's start.
    EXPECT_LE(b->GetPos().y, midway.y);
    StepUntil([&] { return !b->IsLeftOrder(); });
    EXPECT_EQ(b->GetPos(), start - eng::Vec2(0, 110));

    // The replacement also works across kinds: the pending swap is dropped for the fall and not
    // queued ahead of it.
    b->AddOrderSwap(Cell(5, 7));
    b->AddOrderFall(Cell(4, 6));
    ASSERT_EQ(b->orders.size(), 1u);
    EXPECT_EQ(b->orders.front().type, OrderType::Fall);
}

// CheckBreakBlock answers -1 for destroyed, 0 for damaged and 1 for down-graded. Block 520 goes
// from 2 hit points to 1 (0), then to none (-1). Block 503 becomes 502 (1), then 501 (1), and is
// destroyed on the third hit (-1), still carrying id 501.
TEST_F(Puzzle_Block, HitsDamageDownGradeAndDestroyAsTheRowsSay) {
    struct Case {
        int id;
        std::vector<int> results;
        std::vector<int> idsAfter;
    };
    const Case cases[] = {
        {1, {-1}, {1}},
        {kChainTwoID, {0, -1}, {kChainTwoID, kChainTwoID}},
        {503, {1, 1, -1}, {502, 501, 501}},
    };
    for (const Case& c : cases) {
        BlockBase* b = main->CreateBlock(c.id, 0, 0);
        for (size_t i = 0; i < c.results.size(); ++i) {
            EXPECT_EQ(b->CheckBreakBlock(), c.results[i]) << "block " << c.id << " hit " << i + 1;
            EXPECT_EQ(b->GetBlockID(), c.idsAfter[i]) << "block " << c.id << " hit " << i + 1;
            // A down-grade refills the hit points from the new row.
            if (c.results[i] == 1) {
                EXPECT_EQ(b->blockHitPoint, 1);
            }
        }
        // CheckBreakBlock only reports that a block is destroyed and does not take it away, so the
        // case removes it before the next one.
        main->ForcedBreakBlock(b);
    }
}

TEST_F(Puzzle_Block, ASurvivingHitBouncesThePictureAndKeepsTheBlockInItsCell) {
    BlockBase* b = main->CreateBlockInSlot(kChainTwoID, 2, 2);
    // AddOrderDelete returns whether the block is really destroyed. This first hit takes one of
    // two hit points, so it returns false and only starts the bounce.
    EXPECT_FALSE(b->AddOrderDelete(false));
    Step(2);
    EXPECT_NE(PictureOf(b).transform.position.y, 0.f);
    EXPECT_EQ(main->BlockAt(2, 2), b);
    EXPECT_EQ(b->GetPos(), Cell(2, 2));
    // Fourteen frames after the hit the bounce is over and the picture is back at its origin.
    Step(12);
    EXPECT_EQ(PictureOf(b).transform.position, eng::Vec2(0, 0));
    EXPECT_TRUE(b->AddOrderDelete(false));
    // The cell is free as soon as the call returns, before any frame has passed.
    EXPECT_EQ(main->BlockAt(2, 2), nullptr);
}

TEST_F(Puzzle_Block, ADeletedBlockClearsItsCellOnlyWhenTheCellStillHoldsIt) {
    BlockBase* old = main->BlockAt(2, 2);
    BlockSlot* cell = main->SlotAt(2, 2);
    // A special block took the cell over while the old block still names it.
    BlockBase* special = main->CreateBlock(10, 2, 2);
    // Links the new block and the cell by hand in both directions, while the old block's own link
    // still points at this cell. If its deletion cleared the cell without looking, the special
    // block would be lost from the board.
    cell->block = eng::HandleOf(special);
    special->SetSlot(cell);
    EXPECT_TRUE(old->AddOrderDelete(false));
    EXPECT_EQ(cell->GetBlock(), special);
    EXPECT_EQ(old->GetSlot(), nullptr);
    // Its last cell stays its centre.
    EXPECT_EQ(old->lastX(), 2);
    EXPECT_EQ(old->lastY(), 2);
}

// A delete order must not wait behind a motion. It replaces the swap and empties the cell at once,
// and since there is no break effect to wait for, the next frame returns the block to the pool.
TEST_F(Puzzle_Block, ABlockDestroyedWhileMovingDropsItsMotionAndLeaves) {
    BlockBase* b = main->BlockAt(4, 4);
    b->AddOrderSwap(Cell(5, 4));
    Step(3);
    EXPECT_TRUE(b->AddOrderDelete(false));
    EXPECT_TRUE(b->IsDeleting());
    ASSERT_EQ(b->orders.size(), 1u);
    EXPECT_EQ(b->orders.front().type, OrderType::Delete);
    EXPECT_EQ(main->BlockAt(4, 4), nullptr);
    Step();
    EXPECT_TRUE(b->IsInPool());
    EXPECT_TRUE(b->orders.empty());
}

// The pool reuses block objects, so the same address can later be another block. A reference must
// therefore follow one use of the block: it turns null when that use ends and stays null after the
// object is handed out again.
TEST_F(Puzzle_Block, AReferenceReadsNullOnceThePoolHandsTheBlockOutAgain) {
    BlockBase* b = main->BlockAt(1, 1);
    BlockRef ref(b);
    ASSERT_EQ(ref.Get(), b);
    main->ForcedBreakBlock(b);
    EXPECT_EQ(ref.Get(), nullptr);
    BlockBase* again = main->CreateBlockInSlot(2, 1, 1);
    // Without this the test would prove nothing, as a different object could not be confused with
    // the old one.
    ASSERT_EQ(again, b) << "the pool hands out its oldest block";
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(BlockRef(again).Get(), again);
}

TEST_F(Puzzle_Block, CellStatesAllowWhatTheirRowsSay) {
    struct Case {
        int id;
        bool normal, match, swap, fall, effect, inBlock, chain;
    };
    const Case cases[] = {
        {-1, true, true, true, true, true, true, false},
        {kIceID, false, true, true, true, true, true, false},
        {kRopeID, false, true, false, false, true, false, true},
        {kMochiID, false, true, true, false, true, true, false},
        {5, false, true, true, true, false, true, false},
    };
    // One cell goes through all the states in turn, so each case also shows that nothing of the
    // state before it is left. A cell without a state still counts as the in-block type.
    BlockSlot* cell = main->SlotAt(0, 0);
    for (const Case& c : cases) {
        cell->SetSlotData(c.id);
        EXPECT_EQ(cell->IsSlotNormal(), c.normal) << c.id;
        EXPECT_EQ(cell->IsSlotMatch(), c.match) << c.id;
        EXPECT_EQ(cell->IsSlotSwap(), c.swap) << c.id;
        EXPECT_EQ(cell->IsSlotFall(), c.fall) << c.id;
        EXPECT_EQ(cell->IsSlotEffect(), c.effect) << c.id;
        EXPECT_EQ(cell->CheckSlotBreakType(SlotBreakType::InBlock), c.inBlock) << c.id;
        EXPECT_EQ(cell->CheckSlotBreakType(SlotBreakType::Chain), c.chain) << c.id;
        EXPECT_EQ(cell->slotStateImage->enabled(), !c.normal) << c.id;
    }
}

TEST_F(Puzzle_Block, AStateIdWithoutARowIsLoggedAndTheCellKeepsItsState) {
    BlockSlot* cell = main->SlotAt(0, 0);
    cell->SetSlotData(kIceID);
    cell->SetSlotData(99);
    // The text is matched letter for letter, so its spelling has to stay the same as in the log
    // call.
    EXPECT_EQ(LogsWith("<color=red>BlockSLotData Null : 99</color>"), 1);
    EXPECT_EQ(cell->SlotID(), kIceID);
}

TEST_F(Puzzle_Block, ClearingAStatePlaysItsEffectExceptInTheEditorScene) {
    world.CreateObject("Effects")->AddComponent<PuzzleEffectController>()->LoadPuzzleEffectNow();
    BlockSlot* cell = main->SlotAt(0, 0);
    // Effects are created as children of the state picture, so counting those children tells how
    // many have played.
    auto effects = [&] { return cell->slotStateImage->gameObject().children().size(); };
    // A normal cell has nothing to clear.
    cell->SetSlotData(0);
    EXPECT_EQ(effects(), 0u);
    cell->SetSlotData(kIceID);
    cell->SetSlotData(kRopeID);
    EXPECT_EQ(effects(), 0u) << "a new state replaces the old one silently";
    cell->SetSlotData(-1);
    // The effect is there without a step, so it is created inside SetSlotData.
    EXPECT_EQ(effects(), 1u);
    // The name is changed only now, so the first half ran outside the editor scene. The second
    // half uses a fresh cell, whose count starts at 0.
    world.SetActiveSceneName(BlockSlot::kEditorSceneName);
    BlockSlot* other = main->SlotAt(1, 0);
    other->SetSlotData(kIceID);
    other->SetSlotData(-1);
    EXPECT_EQ(other->slotStateImage->gameObject().children().size(), 0u);
    EXPECT_TRUE(other->IsSlotNormal());
}

TEST_F(Puzzle_Block, TheCellColliderIsOnExactlyWhileTheCellIsEmpty) {
    BlockSlot* cell = main->SlotAt(2, 2);
    auto* collider = cell->gameObject().GetComponent<eng::BoxCollider2D>();
    Step();
    EXPECT_FALSE(collider->enabled());
    main->ForcedBreakBlock(main->BlockAt(2, 2));
    // The collider follows the cell in the frame update, not at the moment of the break, so a step
    // is needed before it can be read.
    Step();
    EXPECT_TRUE(collider->enabled());
}

TEST_F(Puzzle_Block, BlockInfoPicks) {
    EXPECT_EQ(BlockInfo::GetMirrorBlockID(ElementType::None), 1);
    EXPECT_EQ(BlockInfo::GetMirrorBlockID(ElementType::Red), 14);
    // Mirror ids run from red at 14 in element order, so orange, element 5, gives 14 + 5 = 19.
    // Without an element the pick is the plain block 1.
    EXPECT_EQ(BlockInfo::GetMirrorBlockID(ElementType::Orange), 19);
    std::set<int> rows, normals, balloons;
    // With 200 draws the chance that one of six equally likely ids is missing is negligible, so
    // the sets can be compared whole.
    for (int i = 0; i < 200; ++i) {
        rows.insert(BlockInfo::RandomRowBlock());
        normals.insert(BlockInfo::RandomNormalBlock());
        balloons.insert(BlockInfo::RandomBaloon());
    }
    EXPECT_EQ(rows, (std::set<int>{11, 12}));
    EXPECT_EQ(normals, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // For the balloons only the lowest and the highest id are checked.
    EXPECT_EQ(*balloons.begin(), 505);
    EXPECT_EQ(*balloons.rbegin(), 511);
}

TEST_F(Puzzle_Block, TheEffectRegistryLoadsOneNamePerFrameAndLogsAMissOnce) {
    auto* effects = world.CreateObject("Effects")->AddComponent<PuzzleEffectController>();
    // An empty name means that no effect is wanted, so it must not be logged; the last log check
    // below covers that. The unknown name is asked for twice to show that the miss is logged once.
    EXPECT_FALSE(effects->GetBreakEffect("").IsSet());
    EXPECT_FALSE(effects->GetBreakEffect("eff_nothing").IsSet());
    EXPECT_FALSE(effects->GetBreakEffect("eff_nothing").IsSet());
    EXPECT_EQ(LogsWith("PuzzleEffect NotFound : eff_nothing"), 1);
    EXPECT_EQ(LogsWith("PuzzleEffect NotFound : </color>"), 0);
    auto loading = effects->StartRoutine(effects->LoadPuzzleEffect());
    int frames = StepUntil([&] { return !loading.IsRunning(); });
    // The frames waited equal the number of names, which holds the loading to one name a frame.
    // The same number has to appear in the closing log line.
    EXPECT_EQ(static_cast<size_t>(frames), PuzzleEffectController::EffectNames().size());
    EXPECT_EQ(LogsWith("Find PuzzleEffect : " + std::to_string(frames)), 1);
    EXPECT_TRUE(effects->GetBreakEffect("eff_break_normal").IsSet());
}

TEST_F(Puzzle_Block, ABrokenBlockPlaysItsBreakInItsColourThenGoesBackToThePool) {
    world.CreateObject("Effects")->AddComponent<PuzzleEffectController>()->LoadPuzzleEffectNow();
    BlockBase* b = main->CreateBlockInSlot(1, 3, 3);
    ASSERT_TRUE(b->AddOrderDelete(false));
    // The effect hangs on the block itself and exists before any step. This is why the block
    // cannot go back to the pool until the effect has ended.
    ASSERT_EQ(b->frontTransform->children().size(), 1u);
    // The plain look's white pieces take the block's colour.
    auto pieces = b->frontTransform->children()[0]->GetComponentsInChildren<eng::ParticleSystem>();
    ASSERT_FALSE(pieces.empty());
    for (const eng::ParticleSystem* piece : pieces)
        EXPECT_EQ(piece->startColor, BlockBase::ElementColor(ElementType::Red)) << piece->gameObject().name();
    // The picture goes at once, so during the wait only the effect is seen.
    EXPECT_FALSE(b->blockImage->enabled());
    Step(10);
    EXPECT_FALSE(b->IsInPool()) << "it waits for its break effect";
    // The cap of 300 frames is far below the default, so an effect that never ends fails the test
    // sooner.
    StepUntil([&] { return b->IsInPool(); }, 300);
    EXPECT_TRUE(b->orders.empty());
}

}  // namespace
