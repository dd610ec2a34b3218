/*
 * Tests how a launched block wobbles on the board and then sends a copy of its picture from the
 * HUD's front layer to the goal bar. The fixture gives the HUD its front layer and bar before
 * joining it to the board, so a copy has a parent and a target. Each test fills the bottom row,
 * launches a block and counts frames, finding the copies among the front layer's children. Because
 * a copy destroys itself on landing, tests that follow one to its end hold a handle beside the raw
 * pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "foundation/tables/StageVictory.h"
#include "puzzle/screen/Launch.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/VictoryBar.h"

namespace {

// A board fixture with the HUD's front layer and goal bar, showing the board's launches.
class Puzzle_Launch : public PuzzleFixture {
protected:
    // The base set-up must come first, because the board joined to the HUD in the last line comes
    // from it. Both HUD handles are filled in before that join.
    void SetUp() override {
        PuzzleFixture::SetUp();
        eng::Object* hud = world.CreateObject("Hud");
        ui = hud->AddComponent<PuzzleSceneUI>();
        eng::Object* front = world.CreateObject("CanvasFront");
        front->SetWorldPosition({540, 960});
        ui->CanvasFront = front->handle();
        eng::Object* bar = world.CreateObject("VictoryTarget", hud);
        bar->SetWorldPosition(kBar);
        ui->victoryTransform = bar->handle();
        InstallLaunch(*main, ui);
    }
    void TearDown() override {
        // The goal table is static and would outlive the test, so a row loaded by one test must
        // not reach the next.
        StageVictory::Release();
        PuzzleFixture::TearDown();
    }
    // A destroyed copy can still be among the children until it is really removed, so those
    // waiting for removal are not counted.
    std::vector<Launch*> Copies() const {
        std::vector<Launch*> out;
        for (auto& child : ui->CanvasFront->children())
            if (!child->IsDestroyPending())
                if (auto* l = child->GetComponent<Launch>()) out.push_back(l);
        return out;
    }
    // A missing or disabled image and a missing sprite all give an empty name, so a search for a
    // sprite name fails unless the picture is really drawn.
    static std::string SpriteOf(Launch* l) {
        eng::Image* i = l->image.Get();
        return i && i->sprite && i->enabled() ? i->sprite->name : "";
    }

    static constexpr eng::Vec2 kBar{700, 150};
    PuzzleSceneUI* ui = nullptr;
};

TEST_F(Puzzle_Launch, AVaseWobblesThenItsCopyRisesGrowsWaitsAndFliesToTheGoalBar) {
    Board({"~~~~V~~~~"});
    BlockBase* vase = main->BlockAt(4, 0);
    eng::Vec2 at = vase->gameObject().WorldPosition();
    vase->Launch();
    // The first wobble step comes at once, then one a frame: 10 a leg, three legs.
    Step(9);
    // The launch call took step 1 and these 9 frames bring it to step 10, the end of the first
    // leg. The absolute value leaves open which side it leans to.
    EXPECT_FLOAT_EQ(std::fabs(vase->gameObject().transform.rotation), 20) << "leaning after its first leg";
    Step(20);
    // 1 + 9 + 20 = 30 steps are done here, yet the copy comes only in the next frame, together
    // with the upright block.
    EXPECT_TRUE(Copies().empty()) << "no copy before the wobble is over";
    Step(1);
    EXPECT_FLOAT_EQ(vase->gameObject().transform.rotation, 0);
    ASSERT_EQ(Copies().size(), 1u);
    Launch* copy = Copies().front();
    // The raw pointer dangles once the copy has destroyed itself; the handle then tests false and
    // ends the loops below.
    eng::Handle<Launch> h = eng::HandleOf(copy);
    EXPECT_NE(SpriteOf(copy).find("block_vase"), std::string::npos) << "the vase's own picture";
    eng::Vec2 start = copy->gameObject().WorldPosition();
    EXPECT_NEAR(start.x, at.x, 0.01);
    EXPECT_NEAR(start.y, at.y + 100 - 4, 0.01) << "100 below the block, one rise step done";
    // One growth step of 3 % is already in: 0.7 * 1.03 = 0.721.
    EXPECT_NEAR(copy->gameObject().transform.scale.x, 0.7 * 1.03, 1e-4);

    float lastY = start.y;
    for (int i = 0; i < 11; ++i) {
        Step();
        EXPECT_LT(copy->gameObject().WorldPosition().y, lastY) << "rising";
        lastY = copy->gameObject().WorldPosition().y;
    }
    int frames = 0;
    while (copy->gameObject().transform.scale.x < Launch::kFullScale && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_FLOAT_EQ(copy->gameObject().transform.scale.x, 1.2f);
    EXPECT_LE(frames, 6);
    eng::Vec2 held = copy->gameObject().WorldPosition();
    int hold = 0;
    // The handle is tested before the pointer is used. The frame that first moves the copy is
    // counted too, so 0.4 s, or 24 frames, may come out one off.
    while (h && copy->gameObject().WorldPosition() == held && hold < 100) {
        Step();
        ++hold;
    }
    EXPECT_NEAR(hold, 24, 1) << "waits 0.4 s at full size";
    // The first flight step is in; the 20th lands and removes the copy in the same frame.
    int flight = 1;
    eng::Vec2 last = held;
    while (h && flight < 100) {
        // The place is read before the step, since after the landing step there is no copy left to
        // ask.
        last = copy->gameObject().WorldPosition();
        Step();
        ++flight;
    }
    EXPECT_FALSE(h) << "the copy removes itself";
    // The last step lands on the bar in the frame the copy goes; the one before is 19/20 there.
    eng::Vec2 expected = held + (kBar - held) * (19.f / 20.f);
    EXPECT_NEAR(last.x, expected.x, 1) << "on its way to the goal bar";
    EXPECT_NEAR(last.y, expected.y, 1);
    EXPECT_EQ(flight, 20) << "20 flight steps";
    EXPECT_EQ(IdAt(4, 0), 101) << "the vase stays";
}

TEST_F(Puzzle_Launch, EachLaunchSendsItsOwnCopy) {
    Board({"~~~~V~~~~"});
    BlockBase* vase = main->BlockAt(4, 0);
    vase->Launch();
    vase->Launch();
    // Both launches fall in the same frame, so one wobble's length of 30 frames is enough for both
    // copies.
    Step(30);
    EXPECT_EQ(Copies().size(), 2u);
}

TEST_F(Puzzle_Launch, CopiesShowTheirBlocksPictureAndOnlyVaseAndFlowerLeaveFromTheBottomWithOne) {
    struct Case {
        char symbol;
        bool darma;
        const char* sprite;
    };
    // A null sprite means that no copy may appear. The vase stands here twice because it sends a
    // copy both ways, by a launch and from the bottom.
    const Case cases[] = {
        {'V', false, "block_vase"},     {'C', false, "block_balloon_red"},
        {'D', true, "block_amaryllis"}, {'V', true, "block_vase"},
        {'Z', true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.symbol) + (c.darma ? " from the bottom" : " launched"));
        // The cases share one world, so old copies and blocks go first, and one frame passes
        // before the next board is laid.
        for (Launch* l : Copies()) world.Destroy(&l->gameObject());
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) main->ForcedBreakBlock(main->BlockAt(x, y));
        Step();
        Board({std::string("~~~~") + c.symbol + "~~~~"});
        BlockBase* b = main->BlockAt(4, 0);
        if (c.darma) {
            // No frames are stepped on this path: a copy sent from the bottom must be there at
            // once, without a wobble.
            b->LaunchDarma();
        } else {
            b->Launch();
            Step(30);
        }
        if (!c.sprite) {
            EXPECT_TRUE(Copies().empty());
            continue;
        }
        ASSERT_EQ(Copies().size(), 1u);
        EXPECT_NE(SpriteOf(Copies().front()).find(c.sprite), std::string::npos) << SpriteOf(Copies().front());
    }
}

TEST_F(Puzzle_Launch, ABlockReturnedMidWobbleComesBackUpright) {
    Board({"~~~~V~~~~"});
    BlockBase* vase = main->BlockAt(4, 0);
    vase->Launch();
    // With the step of the call itself this makes 13 of 30 steps, so the block is broken during
    // the second leg, while a wobble is still pending.
    Step(12);
    main->ForcedBreakBlock(vase);
    Step(30);
    EXPECT_FLOAT_EQ(vase->gameObject().transform.rotation, 0);
    EXPECT_TRUE(Copies().empty()) << "a block gone before its wobble ended sends nothing";
}

TEST_F(Puzzle_Launch, TheCopyFliesToItsGoalsIconOnTheGoalBar) {
    // Each goal is a target, an id and a count. This row asks for 10 of id 1 and 5 of id 101, the
    // vase; the zero entries add no goal, so the bar holds two and the vase is at index 1.
    StageVictory::LoadFromCsv(
        "stageID,target1,id_1,count_1,target2,id_2,count_2,target3,id_3,count_3,target4,id_4,count_4\n"
        "1,1,1,10,1,101,5,0,0,0,0,0,0\n");
    VictoryBar* bar = BuildVictoryBar(ui->victoryTransform.Get(), *main);
    ASSERT_NE(bar, nullptr);
    main->victoryChecker.SetVictoryData(1);
    Step();
    ASSERT_EQ(bar->infoList.size(), 2u);
    eng::Object* icon = &bar->infoList[1]->blockImage->gameObject();
    // If the icon sat on the bar's centre, the test could not tell a flight to the icon from one
    // to the bar.
    ASSERT_NE(icon->WorldPosition(), kBar) << "the two goals sit apart from the bar's centre";

    Board({"~~~~V~~~~"});
    main->BlockAt(4, 0)->Launch();
    Step(30);
    ASSERT_EQ(Copies().size(), 1u);
    Launch* copy = Copies().front();
    eng::Handle<Launch> h = eng::HandleOf(copy);
    eng::Vec2 last, before;
    for (int i = 0; i < 120 && h; ++i) {
        // The last two places are kept because the landing itself is never seen. The flight has
        // equal steps, so from 18/20 and 19/20 of the way one more step gives 20/20.
        before = last;
        last = copy->gameObject().WorldPosition();
        Step();
    }
    // One more step of the same length from the last seen place is the icon.
    eng::Vec2 end = last + (last - before);
    EXPECT_NEAR(end.x, icon->WorldPosition().x, 1);
    EXPECT_NEAR(end.y, icon->WorldPosition().y, 1);
}

}  // namespace
