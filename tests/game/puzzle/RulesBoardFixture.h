#pragma once
#include <map>
#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "foundation/tables/Block.h"
#include "puzzle/board/BossBlock.h"
#include "puzzle/board/BossBoard.h"
#include "puzzle/board/TurnEndEffect.h"

// The puzzle fixture with a block table that adds
// a second spreading id and boss rows, and boards set up the way a stage starts (groups and
// bosses formed). Extra symbols: S jelly 301, T jelly 302, K the test's boss id (`bossID`).
// Extra state: o ofuda (no effects).
class RulesBoardFixture : public PuzzleFixture {
protected:
    static constexpr int kJellyB = 302;

    void SetUp() override {
        PuzzleFixture::SetUp();
        Block::LoadFromCsv(kRulesBlocks);
        main->victoryChecker.shown.measured = [this](int id, int count) { goalCounts.emplace_back(id, count); };
    }

    // As the stage set-up does it: blocks, spreading groups, padding, bosses; then READY.
    void Stage(const std::vector<std::string>& rows, const std::vector<std::string>& states = {}) {
        StageGrid grid = Grid(rows, states, [this](char symbol) -> std::optional<int> {
            if (symbol == 'T') return kJellyB;
            if (symbol == 'K') return bossID;
            return std::nullopt;
        });
        main->SetupBoard(grid);
        main->turnLimit = 20;
        // The help-item step of LOADING ends in READY.
        ASSERT_EQ(main->puzzleState, PuzzleState::LOADING);
        for (int i = 0; i < 120 && main->puzzleState == PuzzleState::LOADING; ++i) Step();
        ASSERT_EQ(main->puzzleState, PuzzleState::READY);
    }

    // One turn-end step as the engine runs it, until READY again.
    void TurnEnd() {
        main->ChangePuzzleState(PuzzleState::TURN_EFFECT);
        Settle();
    }

    int CountOf(int id) const {
        int n = 0;
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) n += IdAt(x, y) == id;
        return n;
    }

    BossBlock* PartAt(int x, int y) const { return BossBlock::Of(main->BlockAt(x, y)); }

    int bossID = 800;
    std::vector<std::pair<int, int>> goalCounts;

    // Boss rows: fileName, hit points, timing, effect, down-grade. Pictures: boss_oni 330 x 220,
    // boss_oni_rage 330 x 220, boss_tanuki 220 x 220.
    static constexpr const char* kRulesBlocks =
        "blockID,blockName,fileName,elementType,breakType,effectTiming,blockEffect,isMatch,isSwap,isFall,hitPoint,"
        "downGradeID,breakEffectName,breakSEName,damageEffectName,damageSEName\n"
        "1,Red,block_red,0,0,0,0,true,true,true,1,-1,,,,\n"
        "2,Blue,block_blue,1,0,0,0,true,true,true,1,-1,,,,\n"
        "3,Yellow,block_yellow,2,0,0,0,true,true,true,1,-1,,,,\n"
        "4,Green,block_green,3,0,0,0,true,true,true,1,-1,,,,\n"
        "5,Purple,block_purple,4,0,0,0,true,true,true,1,-1,,,,\n"
        "6,Orange,block_orange,5,0,0,0,true,true,true,1,-1,,,,\n"
        "7,Inert,block_random,6,0,0,0,false,true,true,1,-1,,,,\n"
        "11,RocketH,block_rocket_h,6,4,1,3,false,true,true,1,-1,,,,\n"
        "12,RocketV,block_rocket_v,6,4,1,1,false,true,true,1,-1,,,,\n"
        "301,Jelly,block_jelly,6,1,0,11,false,false,false,1,-1,,,,\n"
        "302,JellyB,block_jelly,6,1,0,11,false,false,false,1,-1,,,,\n"
        "501,BoxLv1,block_box_lv1,6,1,0,0,false,false,false,1,-1,,,,\n"
        "504,Stone,block_stone,6,2,0,0,false,false,false,1,-1,,,,\n"
        "800,Boss,boss_oni,6,1,0,0,false,false,true,3,-1,,,,\n"
        "810,BossPhase1,boss_oni,6,1,0,0,false,false,true,2,811,,,,\n"
        "811,BossPhase2,boss_oni_rage,6,1,0,13,false,false,true,3,-1,,,,\n"
        "820,BossMoveH,boss_tanuki,6,1,0,13,false,false,true,5,-1,,,,\n"
        "821,BossMoveHV,boss_tanuki,6,1,0,14,false,false,true,5,-1,,,,\n"
        "822,BossWarp,boss_tanuki,6,1,0,15,false,false,true,5,-1,,,,\n"
        "823,BossDrop,boss_tanuki,6,1,0,16,false,false,true,5,-1,,,,\n"
        "830,BossTurnMove,boss_tanuki,6,1,2,13,false,false,true,5,-1,,,,\n"
        "831,BossBreakWarp,boss_tanuki,6,1,1,15,false,false,true,1,-1,,,,\n"
        "840,BossSmall,boss_tanuki,6,1,0,0,false,false,true,2,-1,,,,\n"
        "850,BigObstacle,boss_tanuki,6,1,0,0,false,false,true,3,-1,,,,\n";
};
