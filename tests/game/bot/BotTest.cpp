/*
 * Checks the stage bot from single moves up to its reports. Attempts are played through StageBot
 * and must repeat exactly for a seed; hand-made boards go straight into HeadlessBoard to test move
 * choice, snapshots and shuffles. The command line, the attempt lines and the summary tables are
 * tested on built values without playing, and the stage check runs on small tables and board files
 * written to a temporary folder. Run state is shared between tests, so the fixtures that play or
 * load tables reset it before and after.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "bot/BotRun.h"
#include "bot/StageBot.h"
#include "foundation/save/UserData.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageGenerate.h"
#include "foundation/tables/StageVictory.h"
#include "platform/Resources.h"

namespace {

class Bot_Play : public ::testing::Test {
protected:
    void SetUp() override { RunState::Reset(); }
    void TearDown() override { RunState::Reset(); }

    // A board of blue, yellow, green and purple in turn along each row, each row two steps on:
    // no line, no square and no move, changed by `cells` {x, y, id}.
    static StageGrid Pattern(const std::vector<std::array<int, 3>>& cells) {
        StageGrid grid{};
        // The ids run from 2 to 5: (0,0) gets 2, (1,0) gets 3, (0,1) gets 4 and (0,2) gets 2
        // again. Neighbours therefore always differ, and id 1, red, appears only where a test
        // places it.
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y)
                grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = {2 + (x + 2 * y) % 4, -1};
        // Only the block id is replaced; the cell keeps its -1 as second value. Coordinates are
        // not checked, so they must lie on the board.
        for (auto [x, y, id] : cells) grid[static_cast<size_t>(x)][static_cast<size_t>(y)].blockID = id;
        return grid;
    }
    static StageData Row() {
        StageData row;
        row.stageID = 1;
        row.generateDataKey = "gen_5colors";
        row.turnLimit = 20;
        row.starBorder = 1000;
        return row;
    }

    CapturedLog log;
};

// The same bot object plays both attempts, so anything the first one left behind in the bot or in
// shared state would show as a difference in the second.
TEST_F(Bot_Play, AnAttemptIsTheSameForTheSameSeedAndPolicy) {
    for (BotPolicy policy : {BotPolicy::Greedy, BotPolicy::Random}) {
        SCOPED_TRACE(ToString(policy));
        StageBot::Options o;
        o.policy = policy;
        StageBot bot(o);
        AttemptResult a = bot.Play(3, 5);
        AttemptResult b = bot.Play(3, 5);
        ASSERT_FALSE(a.error);
        EXPECT_EQ(a.cleared, b.cleared);
        EXPECT_EQ(a.score, b.score);
        EXPECT_EQ(a.moves, b.moves);
        EXPECT_EQ(a.turnsUsed, b.turnsUsed);
        EXPECT_GT(a.moves, 0);
        EXPECT_LE(a.turnsUsed, a.turnLimit);
        EXPECT_FALSE(UserData::hellStageFlag) << "an attempt leaves the flag as it found it";
    }
}

TEST_F(Bot_Play, GreedyClearsTheFirstStagesAndCountsTheClearsTurnBeforeTheBonus) {
    StageBot bot;
    for (int stage : {1, 2, 3}) {
        AttemptResult r = bot.Play(stage, 1);
        EXPECT_TRUE(r.cleared) << "stage " << stage;
        EXPECT_GE(r.stars, 1);
        // The clear bonus spends every turn left; the clear's turn is counted before it.
        EXPECT_LT(r.turnsUsed, r.turnLimit) << "stage " << stage;
        EXPECT_GT(r.turnsUsed, 0);
    }
}

TEST_F(Bot_Play, ARaisedTurnLimitStopsAtTheClearAfterTheSameTurns) {
    // The turns a seed needs do not depend on the limit: the tuning reads them from one run.
    StageBot normal;
    // The two bots differ only in the turn limit, so any difference in the results comes from it.
    StageBot::Options o;
    o.turnOverride = 90;
    StageBot raised(o);
    int compared = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        AttemptResult a = normal.Play(12, seed);
        AttemptResult b = raised.Play(12, seed);
        EXPECT_EQ(b.turnLimit, 90);
        ASSERT_TRUE(b.cleared);
        // With its normal limit a seed may run out of turns, and then there is no clearing turn to
        // compare.
        if (!a.cleared) continue;
        EXPECT_EQ(a.turnsUsed, b.turnsUsed) << "seed " << seed;
        EXPECT_LT(b.score, a.score) << "no clear bonus with the raised limit";
        ++compared;
    }
    // Guards against passing without having compared anything, should the normal bot clear none of
    // the four seeds.
    EXPECT_GT(compared, 0);
}

TEST_F(Bot_Play, AStageThatCannotBeSetUpIsAnErrorNotACrash) {
    StageBot bot;
    AttemptResult r = bot.Play(4321, 1);
    EXPECT_TRUE(r.error);
    EXPECT_FALSE(r.cleared);
}

TEST_F(Bot_Play, GreedyTakesTheSwapThatServesTheGoalAndItsTrialIsWhatItPlays) {
    // Red, red, then a red above the next cell: a swap down makes the only red line. Yellow
    // lines are there to be made too.
    StageGrid grid = Pattern({{0, 0, 1}, {1, 0, 1}, {2, 1, 1}, {4, 6, 3}, {6, 7, 3}});
    StageBot bot;
    HeadlessBoard& board = bot.board();
    ASSERT_TRUE(board.Setup(grid, Row(), 3));
    // The goals are replaced after Setup and name block 1, so the red line serves them and the
    // yellow one does not.
    board.main().victoryChecker.goals = {VictoryGoal{VictoryTarget::Block, 1, 9, false}};
    std::vector<Move> moves = board.Moves();
    ASSERT_GE(moves.size(), 2u);
    // Taken before the choice, because choosing tries moves on this same board and may leave one
    // played.
    BoardSnapshot before;
    ASSERT_TRUE(board.Snapshot(before));
    Move chosen = bot.ChooseGreedy(moves);
    // The same exchange can be named from either of its two cells, so both forms are right.
    EXPECT_TRUE(chosen == Move::Swap(2, 1, Direction::DOWN) || chosen == Move::Swap(2, 0, Direction::UP));
    // When the bot's trial has already left the chosen move on the board, applying it again would
    // make a second move and spoil the comparison.
    if (!bot.played()) {
        ASSERT_TRUE(board.Apply(chosen));
    }
    // The index counts along y first: c = 20 is x 2, y 2.
    std::array<int, 81> after{};
    for (int c = 0; c < 81; ++c) after[static_cast<size_t>(c)] = board.BlockID(c / 9, c % 9);
    const int score = board.Score();
    // Played again from the same copy, the move gives the same board.
    ASSERT_TRUE(board.Restore(before));
    ASSERT_TRUE(board.Apply(chosen));
    EXPECT_EQ(board.Score(), score);
    for (int c = 0; c < 81; ++c) EXPECT_EQ(board.BlockID(c / 9, c % 9), after[static_cast<size_t>(c)]) << c;
}

TEST_F(Bot_Play, ABoardWithoutAMoveShufflesAndTheShuffleIsCounted) {
    HeadlessBoard board;
    // The bare pattern offers no move, so Setup itself has to shuffle, exactly once here, and must
    // end with a move available.
    ASSERT_TRUE(board.Setup(Pattern({}), Row(), 4));
    EXPECT_EQ(board.main().shuffleCount, 1);
    EXPECT_FALSE(board.Moves().empty());
    // A new set-up starts the count again.
    ASSERT_TRUE(board.Setup(Pattern({{0, 0, 1}, {1, 0, 1}, {2, 1, 1}}), Row(), 4));
    EXPECT_EQ(board.main().shuffleCount, 0);
}

TEST(Bot_CommandLine, ReadsEveryOptionAndRefusesBadValues) {
    BotRunOptions o;
    std::string error;
    // An empty command line still has to fill in the defaults: 480 stages, 20 seeds and one
    // policy.
    ASSERT_TRUE(ParseBotCommandLine({}, o, error));
    EXPECT_EQ(o.stages.size(), 480u);
    EXPECT_EQ(o.seeds, 20);
    ASSERT_EQ(o.policies.size(), 1u);
    // Ranges and single numbers can be mixed, so 1-3,99999 gives four entries. Parsing does not
    // limit the numbers to the 480 default stages.
    ASSERT_TRUE(ParseBotCommandLine({"--stages", "1-3,99999", "--seeds", "7", "--jobs", "4", "--policy",
                                     "greedy,random", "--turns", "60", "--out", "/tmp/x", "--check"},
                                    o, error))
        << error;
    EXPECT_EQ(o.stages, (std::vector<int>{1, 2, 3, 99999}));
    EXPECT_EQ(o.seeds, 7);
    EXPECT_EQ(o.jobs, 4);
    EXPECT_EQ(o.policies, (std::vector<BotPolicy>{BotPolicy::Greedy, BotPolicy::Random}));
    EXPECT_EQ(o.turnOverride, 60);
    EXPECT_EQ(o.out, "/tmp/x");
    EXPECT_TRUE(o.check);
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    // Covers a falling range, a non-number, zero, a missing value, an unknown policy, a negative
    // count and an unknown option. Each message has to contain the text that tells the user which
    // argument was wrong.
    for (const Bad& b :
         {Bad{{"--stages", "5-2"}, "--stages"}, Bad{{"--stages", "x"}, "--stages"}, Bad{{"--seeds", "0"}, "--seeds"},
          Bad{{"--seeds"}, "needs a value"}, Bad{{"--policy", "clever"}, "clever"}, Bad{{"--jobs", "-1"}, "--jobs"},
          Bad{{"--fast"}, "unknown option"}}) {
        // The string is reused, so a message from the previous case could otherwise satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(ParseBotCommandLine(b.args, o, error)) << b.args[0];
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST(Bot_Report, AttemptLinesRoundTripAndTheTableJudgesEachStageByItsBand) {
    AttemptResult r;
    r.stage = 41;
    r.seed = 3;
    r.policy = BotPolicy::Random;
    r.cleared = true;
    r.hell = true;
    r.turnLimit = 30;
    r.turnsUsed = 22;
    r.score = 12345;
    r.stars = 2;
    r.shuffles = 1;
    r.moves = 22;
    AttemptResult back;
    ASSERT_TRUE(ParseAttemptLine(AttemptLine(r), back));
    // Compares the written lines, which covers every field the format carries without comparing
    // the structs member by member.
    EXPECT_EQ(AttemptLine(back), AttemptLine(r));
    // A line that stops after four fields must be refused, not read with the rest left at
    // defaults.
    EXPECT_FALSE(ParseAttemptLine("41,3,random,0", back));

    // Stage 1: 3 of 4 cleared (75%), band 90-100%; stage 2: 1 of 4 (25%), band 20-60%.
    std::vector<StageSummary> rows(2);
    // Turns used are 10, 11, 12 and 13, but only clears enter the average: stage 1 clears the
    // first three, giving 11.0 where all four would give 11.5, and stage 2 clears only the first,
    // giving 10.0.
    for (int i = 0; i < 4; ++i) {
        AttemptResult a;
        a.stage = 1;
        a.turnLimit = 20;
        a.cleared = i < 3;
        a.turnsUsed = 10 + i;
        a.stars = i == 0 ? 3 : 1;
        rows[0].Add(a);
        a.stage = 2;
        a.cleared = i == 0;
        rows[1].Add(a);
    }
    // Each band is written as target, low, high. A rate of 0.75 is under stage 1's low of 0.90,
    // hence "no"; 0.25 lies between 0.20 and 0.60, hence "yes".
    std::map<int, CurveBand> curve{{1, {0.95, 0.9, 1.0}}, {2, {0.4, 0.2, 0.6}}};
    const std::string csv = TableCsv(rows, curve);
    // The leading line break ties the match to the start of a row, so the stage number cannot
    // match the end of a longer one.
    EXPECT_NE(csv.find("\n1,greedy,4,3,0.75,0.95,0.90,1.00,no,20,11.0,12,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n2,greedy,4,1,0.25,0.40,0.20,0.60,yes,20,10.0,10,"), std::string::npos) << csv;
    BotRunOptions o;
    const std::string md = SummaryMarkdown(rows, curve, o);
    EXPECT_NE(md.find("| stages within their band | 1 of 2 |"), std::string::npos) << md;
    EXPECT_NE(md.find("| lowest clear rate | 25% (stage 2) |"), std::string::npos) << md;
    // The limit is strict: stage 2 sits at exactly 25% and is not counted.
    EXPECT_NE(md.find("| stages under 25% | 0 |"), std::string::npos) << md;
}

class Bot_Check : public ::testing::Test {
protected:
    void SetUp() override { RunState::Reset(); }
    void TearDown() override {
        // The test points the assets root at its temporary folder, so the shipped root has to be
        // back before that folder is deleted.
        eng::SetAssetsRoot(PUZZLE_ASSETS_DIR);
        RunState::Reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "bot_check_test";
    CapturedLog log;
};

TEST_F(Bot_Check, FindsGoalsTheBoardCannotMeetAndBoardsThatCannotLoad) {
    // Stage 1: jelly x3 with two placed; stage 2: ice x2 with one; stage 3: a missing file.
    std::filesystem::create_directories(dir_ / "StageData");
    // Two cells of block 301 against a goal of three. No s3.txt is written, which is what stage 3
    // is there to report.
    std::ofstream(dir_ / "StageData" / "s1.txt") << "0,0,301,-1\n1,0,301,-1\n";
    std::ofstream(dir_ / "StageData" / "s2.txt") << "4,4,1001,1\n";
    Stage::LoadFromCsv(
        "stageID,stageNameKey,puzzleDataFile,generateDataKey,turnLimit,starBorder,bgm_file,backGroundFile,"
        "charaAnimKey,clearRewardKey,ADVFileName\n"
        "1,AREA_01,s1,gen_4colors,20,1000,bgm_02,bg_shrine,chara_kao,,\n"
        "2,AREA_01,s2,gen_4colors,0,1000,bgm_02,bg_shrine,chara_kao,,\n"
        "3,AREA_01,s3,gen_4colors,20,1000,bgm_02,bg_shrine,chara_kao,,\n");
    // Each row holds four groups of target, id and count, with zeros for unused ones. Stage 1 also
    // asks for 10 of block 1, of which its board places none; that goal must not be reported,
    // since new blocks can supply it.
    StageVictory::LoadFromCsv(
        "stageID,target1,id_1,count_1,target2,id_2,count_2,target3,id_3,count_3,target4,id_4,count_4\n"
        "1,1,301,3,1,1,10,0,0,0,0,0,0\n2,2,1,2,0,0,0,0,0,0,0,0,0\n3,1,1,5,0,0,0,0,0,0,0,0,0\n");
    // The block and cell-state rows stay the shipped ones.
    Block::BlockData();
    SlotData::Data();
    StageGenerate::Data();
    // Must come after the three table calls above: the new root holds nothing but StageData, so
    // tables first read from here on would not find the shipped rows.
    eng::SetAssetsRoot(dir_);
    auto has = [](const std::vector<std::string>& list, const std::string& part) {
        for (const std::string& p : list)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    std::vector<std::string> one = CheckStage(1, 1);
    EXPECT_TRUE(has(one, "goal 301 x3: only 2 placed")) << ::testing::PrintToString(one);
    EXPECT_FALSE(has(one, "goal 1 x")) << "red is drawn";
    // Stage 2 has two faults at once, too few cells for its goal and a turn limit of 0, and both
    // must be listed, so the check may not stop at the first.
    std::vector<std::string> two = CheckStage(2, 1);
    EXPECT_TRUE(has(two, "goal 1 x2: only 1 such cells")) << ::testing::PrintToString(two);
    EXPECT_TRUE(has(two, "a turn limit of 0")) << ::testing::PrintToString(two);
    EXPECT_TRUE(has(CheckStage(3, 1), "no board file")) << ::testing::PrintToString(CheckStage(3, 1));
    EXPECT_TRUE(has(CheckStage(9, 1), "no stage row"));
}

}  // namespace
