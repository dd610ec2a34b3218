#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "bot/StageBot.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Config.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageEvent.h"
#include "foundation/tables/StageGenerate.h"
#include "foundation/tables/StageVictory.h"
#include "platform/Resources.h"

namespace {

// The shipped content: what every stage row names is there, and a sample of stages plays. The
// whole set is checked by `stage-bot --check` and tools/content/check_content.py.
class Bot_Content : public ::testing::Test {
protected:
    static void Release() {
        Block::Release();
        SlotData::Release();
        StageGenerate::Release();
        Stage::Release();
        StageVictory::Release();
        StageEvent::Release();
        Localize::Release();
        UserData::hellStageFlag = false;
    }
    void SetUp() override { Release(); }
    void TearDown() override { Release(); }
    static bool Exists(const std::string& path) { return eng::ResolveResource(path).has_value(); }
    // "" when the key has both texts, else what is wrong.
    static std::string Texts(const std::string& key) {
        for (const LocalizeData& row : Localize::LocalizeData().localizeDataList)
            if (row.Key == key) return row.J_Text.empty() || row.E_Text.empty() ? key + " lacks a language" : "";
        return key + " has no row";
    }
    CapturedLog log;
};

TEST_F(Bot_Content, EveryRowNamesTextsPicturesSoundsAndStoriesThatExist) {
    std::vector<std::string> problems;
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) problems.push_back(what);
    };
    std::set<int> stages;
    for (const StageData& row : Stage::Data().dataList) {
        const std::string at = "stage " + std::to_string(row.stageID) + ": ";
        stages.insert(row.stageID);
        need(Texts(row.stageNameKey).empty(), at + Texts(row.stageNameKey));
        need(Exists("StageData/" + row.puzzleDataFile + ".txt"), at + "board " + row.puzzleDataFile);
        need(Exists("Background/" + row.backGroundFile + ".png"), at + "background " + row.backGroundFile);
        need(Exists("Sound/bgm/" + row.bgm_file), at + "music " + row.bgm_file);
        if (!row.ADVFileName.empty())
            need(Exists("ADVData/" + row.ADVFileName + ".txt"), at + "story " + row.ADVFileName);
        need(row.turnLimit > 0 && row.starBorder > 0, at + "turns and border");
        // An area is a map page of 20 stages: its name follows the stage number.
        if (row.stageID <= Config::STAGE_RELEASE) {
            const int area = (row.stageID - 1) / 20 + 1;
            need(row.stageNameKey == (area < 10 ? "AREA_0" : "AREA_") + std::to_string(area), at + row.stageNameKey);
        }
    }
    for (int s = 1; s <= Config::STAGE_RELEASE; ++s)
        need(stages.count(s) == 1, "no row for stage " + std::to_string(s));
    for (const StageEventData& e : StageEvent::Data().dataList) {
        const std::string at = "event of stage " + std::to_string(e.stageID) + ": ";
        need(Texts(e.localizeKey).empty(), at + Texts(e.localizeKey));
        need(Exists("Chara/" + e.charaName + "/A1.png"), at + "character " + e.charaName);
        if (e.gimmickName != "None")
            need(Exists("Gimmick/" + e.gimmickName + "/gimmick.json"), at + "gimmick " + e.gimmickName);
    }
    for (const BlockData& b : Block::BlockData().blockDataList) {
        const std::string at = "block " + std::to_string(b.blockID) + ": ";
        need(Exists("Blocks/" + b.fileName + ".png"), at + b.fileName);
        if (b.blockID >= 800 && b.blockID <= 999)
            need(Exists("PuzzleImage/PuzzleBlockBossAtlas/" + b.fileName + ".png"), at + "boss atlas " + b.fileName);
        if (!b.breakSEName.empty()) need(Exists("Sound/se/" + b.breakSEName), at + "sound " + b.breakSEName);
    }
    for (const LocalizeData& row : Localize::LocalizeData().localizeDataList)
        need(!row.J_Text.empty() && !row.E_Text.empty(), row.Key + " lacks a language");
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// Stages that teach something, bosses of every kind, hell stages and some plain ones, spread
// over the areas: each loads, starts still with a move and goals its board can meet, and the
// greedy bot clears it within its limit in one of a few seeds.
TEST_F(Bot_Content, ASampleOfStagesStartsFairAndIsClearedWithinItsTurns) {
    const int sample[] = {1, 7, 20, 35, 43, 45, 48, 52, 56, 60, 66, 75, 100, 150, 233, 317, 399, 435, 461, 480};
    StageBot bot;
    for (int stage : sample) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::vector<std::string> problems = CheckStage(stage, 2);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        bool cleared = false;
        for (uint64_t seed = 1; seed <= 4 && !cleared; ++seed) {
            const AttemptResult r = bot.Play(stage, seed);
            ASSERT_FALSE(r.error);
            EXPECT_FALSE(r.fatal) << "seed " << seed;
            cleared = r.cleared && r.turnsUsed <= r.turnLimit;
        }
        EXPECT_TRUE(cleared);
    }
}

}  // namespace
