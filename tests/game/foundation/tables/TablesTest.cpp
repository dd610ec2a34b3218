/*
 * Loads the game tables from CSV text written in the tests and reads rows back through the static
 * lookups, checking both the values and the errors logged on the way. The last test reads the
 * shipped files instead and checks that ids and keys in one table have rows in the others. Tables
 * are static: LoadFromCsv fills one, Release drops it, and the next use after a release reads the
 * shipped file. Row lookups return null for an unknown id or key, so pointers are checked before
 * use wherever a failed load should give a readable message.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/Item.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageEvent.h"
#include "foundation/tables/StageGenerate.h"
#include "foundation/tables/StageVictory.h"

namespace {

// Sixteen columns. BlockRow and the rows written out in the malformed-row test follow this order,
// so a change here must be made there too.
constexpr const char* kBlockHeader =
    "blockID,blockName,fileName,elementType,breakType,effectTiming,blockEffect,isMatch,isSwap,isFall,hitPoint,"
    "downGradeID,breakEffectName,breakSEName,damageEffectName,damageSEName\n";

// A block row with only the fields a test cares about.
std::string BlockRow(int id, const std::string& file, int downGrade) {
    // BlockRow(10, "a", 11) gives "10,b10,a,0,0,0,0,true,true,true,1,11,,,,": twelve filled
    // fields, then four empty names, which makes the sixteen the header asks for.
    return std::to_string(id) + ",b" + std::to_string(id) + "," + file + ",0,0,0,0,true,true,true,1," +
           std::to_string(downGrade) + ",,,,\n";
}

struct Foundation_Tables : ::testing::Test {
    CapturedLog log;
    // Releases all seven tables whichever the test used, since a fixture table left loaded would
    // be served to the next test in place of the shipped one.
    void TearDown() override {
        Block::Release();
        SlotData::Release();
        Stage::Release();
        StageGenerate::Release();
        StageVictory::Release();
        StageEvent::Release();
        Item::Release();
    }
};

TEST_F(Foundation_Tables, EveryColumnReadsByHeaderNameInAnyOrder) {
    // Columns shuffled, a quoted name with a comma and a doubled quote.
    Block::LoadFromCsv(
        "damageSEName,downGradeID,hitPoint,isFall,isSwap,isMatch,blockEffect,effectTiming,breakType,elementType,"
        "fileName,blockName,blockID,breakEffectName,breakSEName,damageEffectName\n"
        "se_dmg,502,3,false,TRUE,1,16,3,5,6,box,\"Box, \"\"big\"\"\",503,eff_b,se_b,eff_d\n");
    const BlockData* b = Block::GetBlockData(503);
    ASSERT_NE(b, nullptr) << log.ErrorText();
    // The quotes around the field are dropped, the comma inside them does not split it, and each
    // doubled quote becomes one.
    EXPECT_EQ(b->blockName, "Box, \"big\"");
    EXPECT_EQ(b->fileName, "box");
    // Enum columns hold numbers: in this row 6 reads as ElementType::None, 5 as BreakType::Item, 3
    // as EffectTiming::Chain and 16 as BlockEffect::BossCreateBlock.
    EXPECT_EQ(b->elementType, ElementType::None);
    EXPECT_EQ(b->breakType, BreakType::Item);
    EXPECT_EQ(b->effectTiming, EffectTiming::Chain);
    EXPECT_EQ(b->blockEffect, BlockEffect::BossCreateBlock);
    // The three flags are spelled 1, TRUE and false in the row, so digits and capitals must be
    // read as well as lower-case words.
    EXPECT_TRUE(b->isMatch);
    EXPECT_TRUE(b->isSwap);
    EXPECT_FALSE(b->isFall);
    EXPECT_EQ(b->hitPoint, 3);
    EXPECT_EQ(b->downGradeID, 502);
    EXPECT_EQ(b->breakEffectName, "eff_b");
    EXPECT_EQ(b->breakSEName, "se_b");
    EXPECT_EQ(b->damageEffectName, "eff_d");
    EXPECT_EQ(b->damageSEName, "se_dmg");

    StageVictory::LoadFromCsv(
        "stageID,target1,id_1,count_1,target2,id_2,count_2,target3,id_3,count_3,target4,id_4,count_4\n"
        "7,1,3,20,2,1,9,0,0,0,1,504,2\n");
    // The row holds four groups of kind, id and count: 1,3,20 then 2,1,9 then 0,0,0 then 1,504,2.
    // Kind 1 is a block, 2 a slot, and 0 marks a group that is not used.
    const VictoryData* v = StageVictory::GetData(7);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->target2, VictoryTarget::Slot);
    EXPECT_EQ(v->count_2, 9);
    EXPECT_EQ(v->target3, VictoryTarget::None);
    EXPECT_EQ(v->target4, VictoryTarget::Block);
    EXPECT_EQ(v->id_4, 504);
    EXPECT_TRUE(log.Errors().empty()) << log.ErrorText();
}

TEST_F(Foundation_Tables, TheFirstOfTwoRowsWithOneKeyWins) {
    Block::LoadFromCsv(std::string(kBlockHeader) + BlockRow(1, "first", -1) + BlockRow(1, "second", -1));
    EXPECT_EQ(Block::GetBlockData(1)->fileName, "first");
    EXPECT_EQ(Block::GetFileName(1), "first");
    EXPECT_EQ(Block::BlockData().blockDataList.size(), 2u) << "duplicates are kept, in table order";

    Stage::LoadFromCsv(
        "stageID,stageNameKey,puzzleDataFile,generateDataKey,turnLimit,starBorder,bgm_file,backGroundFile,"
        "charaAnimKey,clearRewardKey,ADVFileName\n"
        "5,AREA_A,stage_a,gen,20,100,bgm,bg_a,c,r,\n"
        "5,AREA_B,stage_b,gen,30,200,bgm,bg_b,c,r,adv\n");
    EXPECT_EQ(Stage::GetData(5)->backGroundFile, "bg_a");
    // The first row leaves this field empty and the second says "adv". An empty result shows that
    // the fields come from one row and are not filled in from the duplicate.
    EXPECT_EQ(Stage::GetData(5)->ADVFileName, "");
    EXPECT_EQ(Stage::GetData(6), nullptr);

    SlotData::LoadFromCsv(
        "id,name,fileName,breakType,isMatch,isSwap,isFall,isEffect,downGradeID,breakEffectName,breakSEName\n"
        "2,Rope,rope_a,1,true,false,false,true,-1,e,s\n"
        "2,Rope,rope_b,0,true,true,true,true,-1,e,s\n");
    EXPECT_EQ(SlotData::GetBlockSlotData(2)->fileName, "rope_a");
    // The first row has breakType 1, which is Chain; the second has 0.
    EXPECT_EQ(SlotData::GetBlockSlotData(2)->breakType, SlotBreakType::Chain);

    Item::LoadFromCsv("id,itemNameKey,itemDescriotionKey,fileName,maximum\n3,N_A,D_A,a,5\n3,N_B,D_B,b,7\n");
    EXPECT_EQ(Item::GetData(3)->fileName, "a");
    EXPECT_EQ(Item::GetMaximum(3), 5);
}

TEST_F(Foundation_Tables, InitialStateWalksBackAlongTheDamageChain) {
    // 10 damaged becomes 11, 11 becomes 12. 20 turns into itself; 30 and 31 into each other.
    Block::LoadFromCsv(std::string(kBlockHeader) + BlockRow(12, "c", -1) + BlockRow(10, "a", 11) +
                       BlockRow(11, "b", 12) + BlockRow(13, "d", -1) + BlockRow(20, "self", 20) +
                       BlockRow(30, "x", 31) + BlockRow(31, "y", 30));
    struct Case {
        int id;
        int expected;
    };
    // The walk looks for the row whose downGradeID names the current block. From 12 it finds 11,
    // from 11 it finds 10, and no row names 10, so 10 is the answer. No row names 13, so it is its
    // own start. The rows are loaded with 12 ahead of 10, so table order cannot help.
    for (Case c : {Case{12, 10}, Case{11, 10}, Case{10, 10}, Case{13, 13}, Case{20, 20}}) {
        const BlockData* row = Block::GetInitialStateBlock(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->blockID, c.expected) << "from " << c.id;
    }
    // Checked before the walk from 30, which does log an error.
    EXPECT_TRUE(log.Errors().empty()) << "a self-loop is how a table says \"no damage states\"";

    // A loop ends the walk too, and is reported.
    const BlockData* looped = Block::GetInitialStateBlock(30);
    ASSERT_NE(looped, nullptr);
    // 30 and 31 each name the other, so neither is a true start. The test accepts either one and
    // asks only that the walk ends.
    EXPECT_TRUE(looped->blockID == 30 || looped->blockID == 31);
    EXPECT_EQ(log.ErrorsWith("loops"), 1);
    EXPECT_EQ(Block::GetInitialStateBlock(99), nullptr);
}

TEST_F(Foundation_Tables, StageEventsOfAStageComeInTableOrder) {
    StageEvent::LoadFromCsv(
        "stageID,eventTurn,charaName,localizeKey,animState,gimmickName,waitTime\n"
        "1,0,Kao,E1,1,None,2.5\n"
        "2,0,Kao,X1,0,None,0\n"
        "1,3,Girl,E2,10,None,0\n"
        "2,1,Kao,X2,0,None,0\n"
        "1,0,Kao,E3,2,Shake,0.5\n");
    std::vector<std::string> keys;
    for (const StageEventData& e : StageEvent::GetStageEventData(1)) keys.push_back(e.localizeKey);
    // The three rows have turns 0, 3 and 0, so sorting by turn would give E1, E3, E2. Rows of
    // stage 2 lie between them and must be left out.
    EXPECT_EQ(keys, (std::vector<std::string>{"E1", "E2", "E3"}));
    auto events = StageEvent::GetStageEventData(1);
    EXPECT_FLOAT_EQ(events[0].waitTime, 2.5f);
    EXPECT_EQ(events[1].animState, FaceAnimState::A10);
    EXPECT_EQ(events[2].gimmickName, "Shake");
    EXPECT_TRUE(StageEvent::GetStageEventData(3).empty());
    // Stage 2 has two rows, X1 and X2; the single-row lookup gives the first.
    EXPECT_EQ(StageEvent::GetData(2)->localizeKey, "X1");
}

TEST_F(Foundation_Tables, GenerationKeysCompareExactly) {
    StageGenerate::LoadFromCsv("key,list,perList\ngen,1;2;3,5;5;90\nGen2,,\n");
    const GenerateData* g = StageGenerate::GetBlockData("gen");
    ASSERT_NE(g, nullptr);
    // Semicolons split the field, and the two lists pair up by position: block 1 has 5, block 2
    // has 5, block 3 has 90.
    EXPECT_EQ(g->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g->perList, (std::vector<int>{5, 5, 90}));
    // Each of these is one slip away from a real key: a space, a changed case or a missing letter.
    // "gen2" differs from the loaded "Gen2" only in case.
    for (const char* near : {"gen ", " gen", "Gen", "ge", "gen2"})
        EXPECT_EQ(StageGenerate::GetBlockData(near), nullptr) << near;
    ASSERT_NE(StageGenerate::GetBlockData("Gen2"), nullptr);
    // Two empty fields are a valid row with empty lists, not an error.
    EXPECT_TRUE(StageGenerate::GetBlockData("Gen2")->list.empty());
}

TEST_F(Foundation_Tables, AMalformedRowIsLoggedWithFileAndLineAndSkipped) {
    // Line 2 holds a quoted line break, so the rows after it start one line later.
    Block::LoadFromCsv(std::string(kBlockHeader) +
                           "1,\"two\nlines\",ok1,0,0,0,0,true,true,true,1,-1,,,,\n"  // lines 2-3
                           "2,b,bad_int,0,0,0,0,true,true,true,x,-1,,,,\n"           // line 4
                           "3,b,bad_bool,0,0,0,0,yes,true,true,1,-1,,,,\n"           // line 5
                           "4,b,bad_enum,7,0,0,0,true,true,true,1,-1,,,,\n"          // line 6
                           "5,b,short,0,0,0,0,true,true,true,1,-1\n"                 // line 7
                           "6,b,ok6,0,0,0,16,true,true,true,1,-1,,,,\n",             // line 8
                       "CsvData/BlockData.csv");
    // A bad row is dropped alone: rows 1 and 6, on either side of the four bad ones, both survive.
    std::vector<int> ids;
    for (const BlockData& b : Block::BlockData().blockDataList) ids.push_back(b.blockID);
    EXPECT_EQ(ids, (std::vector<int>{1, 6}));
    EXPECT_EQ(Block::GetBlockData(1)->blockName, "two\nlines");
    ASSERT_EQ(log.Errors().size(), 4u) << log.ErrorText();
    EXPECT_EQ(log.ErrorsWith("CsvData/BlockData.csv:4: hitPoint \"x\""), 1) << log.ErrorText();
    EXPECT_EQ(log.ErrorsWith("CsvData/BlockData.csv:5: isMatch \"yes\""), 1) << log.ErrorText();
    EXPECT_EQ(log.ErrorsWith("CsvData/BlockData.csv:6: elementType \"7\""), 1) << log.ErrorText();
    // This row stops after downGradeID, so it has 12 of the 16 fields.
    EXPECT_EQ(log.ErrorsWith("CsvData/BlockData.csv:7: 12 fields"), 1) << log.ErrorText();

    // "uneven" has three ids for two shares and "bad" has an id that is not a number. Only "ok" is
    // kept, since the lists can be paired only when their lengths match.
    StageGenerate::LoadFromCsv("key,list,perList\nok,1;2,50;50\nuneven,1;2;3,50;50\nbad,1;x,1;1\n", "gen.csv");
    EXPECT_EQ(StageGenerate::Data().dataList.size(), 1u);
    EXPECT_EQ(log.ErrorsWith("gen.csv:3: list has 3 ids but perList 2"), 1) << log.ErrorText();
    EXPECT_EQ(log.ErrorsWith("gen.csv:4: list \"1;x\""), 1) << log.ErrorText();
}

TEST_F(Foundation_Tables, AMissingColumnOrABrokenQuoteLeavesTheTableEmpty) {
    Item::LoadFromCsv("id,itemNameKey,fileName\n1,N,f\n", "ItemData.csv");
    EXPECT_TRUE(Item::Data().dataList.empty());
    // Both absent columns are named in a single error, and the row is not loaded in part from the
    // columns that are there.
    EXPECT_EQ(log.ErrorsWith("ItemData.csv: missing column(s) itemDescriotionKey, maximum"), 1) << log.ErrorText();
    EXPECT_EQ(Item::GetData(1), nullptr);

    StageEvent::LoadFromCsv(
        "stageID,eventTurn,charaName,localizeKey,animState,gimmickName,waitTime\n1,0,\"Kao,E1,1,None,0\n",
        "StageEventData.csv");
    EXPECT_TRUE(StageEvent::Data().dataList.empty());
    EXPECT_EQ(log.ErrorsWith("StageEventData.csv: line 2"), 1) << log.ErrorText();
}

TEST_F(Foundation_Tables, FieldLookupsOfAMissingRowGiveEmptyValuesAndLog) {
    Block::LoadFromCsv(std::string(kBlockHeader) + BlockRow(1, "red", -1));
    Item::LoadFromCsv(
        "id,itemNameKey,itemDescriotionKey,fileName,maximum\n1,ITEM_NAME_01,ITEM_DESC_01,no_such_picture,5\n");
    // Five lookups of ids that have no row. Each gives the empty value of its type (empty text,
    // null or 0) and logs one error, which makes the five counted below.
    EXPECT_EQ(Block::GetFileName(2), "");
    EXPECT_EQ(Item::GetItemName(2), "");
    EXPECT_EQ(Item::GetItemDescription(2), "");
    EXPECT_EQ(Item::GetItemSprite(2), nullptr);
    EXPECT_EQ(Item::GetMaximum(2), 0);
    // Counted before the picture lookup that follows, so that its outcome cannot change the
    // number.
    EXPECT_EQ(log.Errors().size(), 5u) << log.ErrorText();
    // A row whose picture is missing gives no sprite either.
    EXPECT_EQ(Item::GetItemSprite(1), nullptr);
    EXPECT_EQ(Item::GetMaximum(1), 5);
}

TEST_F(Foundation_Tables, ATableLoadsOnceAndReloadsAfterRelease) {
    Block::LoadFromCsv(std::string(kBlockHeader) + BlockRow(1, "fixture", -1));
    const BlockDataList* first = &Block::BlockData();
    // The same address twice shows that the second call returned the loaded table and did not
    // build another.
    EXPECT_EQ(&Block::BlockData(), first);
    Block::Release();
    // Released, the next use reads the shipped file.
    EXPECT_NE(Block::GetFileName(1), "fixture");
}

TEST_F(Foundation_Tables, TheShippedTablesLoadWithoutAnErrorAndHangTogether) {
    // Called by hand to drop any table still loaded, so that each Data() call below reads its
    // shipped file.
    TearDown();
    const auto& blocks = Block::BlockData().blockDataList;
    const auto& slots = SlotData::Data().dataList;
    const auto& stages = Stage::Data().dataList;
    const auto& gens = StageGenerate::Data().dataList;
    const auto& goals = StageVictory::Data().dataList;
    const auto& events = StageEvent::Data().dataList;
    const auto& items = Item::Data().dataList;
    EXPECT_TRUE(log.Errors().empty()) << log.ErrorText();
    // An empty table would let the loops further down pass without checking a row.
    for (size_t n :
         {blocks.size(), slots.size(), stages.size(), gens.size(), goals.size(), events.size(), items.size()})
        EXPECT_GT(n, 0u);

    for (int id = 1; id <= 6; ++id) EXPECT_NE(Block::GetBlockData(id), nullptr) << "plain block " << id;
    for (int id = 1; id <= 9; ++id) EXPECT_NE(Item::GetData(id), nullptr) << "item " << id;
    std::vector<int> stageIDs;
    for (int id = 1; id <= 20; ++id) stageIDs.push_back(id);
    stageIDs.push_back(99999);
    for (int id : stageIDs) {
        const StageData* s = Stage::GetData(id);
        // Must stop the test on null, because generateDataKey is read through this pointer two
        // lines on.
        ASSERT_NE(s, nullptr) << "stage " << id;
        EXPECT_NE(StageVictory::GetData(id), nullptr) << "goal row of stage " << id;
        EXPECT_NE(StageGenerate::GetBlockData(s->generateDataKey), nullptr) << "generation row of stage " << id;
    }
    // Every id a generation row or a goal names is a row of its table.
    for (const GenerateData& g : gens)
        for (int id : g.list) EXPECT_NE(Block::GetBlockData(id), nullptr) << g.key << " names block " << id;
    for (const VictoryData& v : goals) {
        // The four column groups are put into an array so that one loop can check them. Only kind
        // and id matter here; the counts are left out.
        std::pair<VictoryTarget, int> targets[] = {
            {v.target1, v.id_1}, {v.target2, v.id_2}, {v.target3, v.id_3}, {v.target4, v.id_4}};
        for (auto [kind, id] : targets) {
            // The kind decides which table the id belongs to. For None and other kinds the id is
            // not looked up.
            if (kind == VictoryTarget::Block) {
                EXPECT_NE(Block::GetBlockData(id), nullptr) << "goal block " << id;
            }
            if (kind == VictoryTarget::Slot) {
                EXPECT_NE(SlotData::GetBlockSlotData(id), nullptr) << "goal cell " << id;
            }
        }
    }
    // Checked a second time because the lookups above can log errors of their own, after the first
    // check has passed.
    EXPECT_TRUE(log.Errors().empty()) << log.ErrorText();
}

}  // namespace
