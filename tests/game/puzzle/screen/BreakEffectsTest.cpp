#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "core/World.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/screen/BreakEffects.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "render/Drawable.h"
#include "render/Particles.h"

namespace {

// Every quad an effect draws: its size and turn.
struct Quads : eng::DrawContext {
    struct Quad {
        eng::Vec2 centre, size;
        float rotation;
    };
    std::vector<Quad> quads;
    void DrawSprite(const eng::Sprite*, eng::Vec2 centre, eng::Vec2 size, float rotation, eng::Color, bool) override {
        quads.push_back({centre, size, rotation});
    }
    float groupAlpha() const override { return 1; }
};

class Puzzle_BreakEffects : public ::testing::Test {
protected:
    void SetUp() override { eng::World::SetCurrent(&world); }
    void TearDown() override {
        Block::Release();
        SlotData::Release();
        eng::World::SetCurrent(nullptr);
    }

    // The effect built at `cell`, and every quad its pieces (of one picture, or all) draw over
    // its whole life.
    std::vector<Quads::Quad> Play(const std::string& name, eng::Vec2 cell, const std::string& picture = "") {
        eng::Object* holder = world.CreateObject("Block");
        holder->transform.position = cell;
        eng::Object* fx = BreakEffects::Find(name).Build(world, holder);
        Quads all;
        for (int frame = 0; frame < 120; ++frame) {
            world.Step();
            for (const eng::ParticleSystem* ps : fx->GetComponentsInChildren<eng::ParticleSystem>())
                if (picture.empty() || ps->gameObject().name() == picture) ps->Draw(all);
        }
        return all.quads;
    }

    CapturedLog log;
    eng::World world;
};

// Each name the block and cell-state tables give is drawn with pictures, never bare squares,
// and draws over the board's blocks.
TEST_F(Puzzle_BreakEffects, EveryEffectTheTablesNameIsMadeOfDrawnPieces) {
    std::set<std::string> named;
    for (const BlockData& row : Block::BlockData().blockDataList) {
        named.insert(row.breakEffectName);
        named.insert(row.damageEffectName);
    }
    for (const BlockSlotData& row : SlotData::Data().dataList) named.insert(row.breakEffectName);
    named.insert(PuzzleEffectController::kCombineEffectName);
    named.erase("");
    ASSERT_GE(named.size(), 20u);
    for (const std::string& name : named) {
        TemplateRef look = BreakEffects::Find(name);
        ASSERT_TRUE(look.IsSet()) << name << " has no look";
        eng::Object* fx = look.Build(world, nullptr);
        std::vector<eng::ParticleSystem*> pieces = fx->GetComponentsInChildren<eng::ParticleSystem>(true);
        EXPECT_GE(pieces.size(), 2u) << name;
        for (const eng::ParticleSystem* ps : pieces) {
            EXPECT_NE(ps->sprite, nullptr) << name << ": " << ps->gameObject().name() << " has no picture";
            EXPECT_FALSE(ps->drawInCanvasOrder) << name;
            EXPECT_EQ(ps->sortingLayer, "Puzzle") << name;
            EXPECT_GT(ps->sortingOrder, 0) << name << " draws over the blocks";
        }
        world.DestroyImmediate(fx);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.ErrorText();
}

// A rocket fired from the board's edge lights its whole row (or column), the cross both, and a
// bomb's ring opens over its 3 x 3 cells, the big bomb's over its 7 x 7.
TEST_F(Puzzle_BreakEffects, RocketsTheCrossAndBombsShowTheirReach) {
    const float board = PuzzleLayout::kBlockSize * Config::FIELD_WIDTH;
    const eng::Vec2 corner = PuzzleLayout::CellCanvas(0, 0);
    auto longest = [](const std::vector<Quads::Quad>& quads, float rotation) {
        float best = 0;
        for (const auto& q : quads)
            if (std::fabs(std::remainder(q.rotation - rotation, 360.f)) < 1) best = std::max(best, q.size.x);
        return best;
    };
    struct Case {
        const char* name;
        bool row, column;
    };
    for (const Case& c : {Case{"eff_break_rocket_h", true, false}, Case{"eff_break_rocket_v", false, true},
                          Case{"eff_break_cross", true, true}}) {
        std::vector<Quads::Quad> quads = Play(c.name, corner);
        // Centred on the corner cell, half of it must still reach the far edge.
        const float reach = board - PuzzleLayout::kBlockSize / 2;
        EXPECT_EQ(longest(quads, 0) / 2 >= reach, c.row) << c.name;
        EXPECT_EQ(longest(quads, 90) / 2 >= reach, c.column) << c.name;
    }
    struct Blast {
        const char* name;
        int side;
    };
    for (const Blast& b : {Blast{"eff_break_bomb", 3}, Blast{"eff_break_bigbomb", 7}}) {
        float widest = 0;
        for (const auto& q : Play(b.name, corner, "fx_ring")) widest = std::max(widest, q.size.x);
        // The ring picture's bright band runs at 0.42 of its size from the centre.
        const float half = PuzzleLayout::kBlockSize * static_cast<float>(b.side) / 2;
        EXPECT_GE(widest * 0.42f, half) << b.name << " reaches its area's edge";
        EXPECT_LE(widest * 0.42f, half + PuzzleLayout::kBlockSize) << b.name << " and not much beyond";
    }
}

}  // namespace
