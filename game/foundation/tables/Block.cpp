/*
 * Serves the block table to the rest of the game. The first access loads the rows through a column
 * schema into one cache, and the lookups by ID, by damage chain and at random all read that cache.
 * LoadFromCsv replaces the cached rows and Release drops them, so row pointers and references
 * obtained earlier must not be used after either call.
 */
#include "foundation/tables/Block.h"

#include <algorithm>
#include <optional>

#include "foundation/support/Loggeer.h"
#include "foundation/tables/MasterTable.h"
#include "platform/Random.h"

namespace {

const TableSchema<BlockData>& Schema() {
    // Built once, on first use; each entry ties a CSV column name to the field it fills.
    static const TableSchema<BlockData> schema = [] {
        TableSchema<BlockData> s("CsvData/BlockData");
        s.Int("blockID", &BlockData::blockID)
            .String("blockName", &BlockData::blockName)
            .String("fileName", &BlockData::fileName)
            .Enum("elementType", &BlockData::elementType, kElementTypeCount)
            .Enum("breakType", &BlockData::breakType, kBreakTypeCount)
            .Enum("effectTiming", &BlockData::effectTiming, kEffectTimingCount)
            .Enum("blockEffect", &BlockData::blockEffect, kBlockEffectCount)
            .Bool("isMatch", &BlockData::isMatch)
            .Bool("isSwap", &BlockData::isSwap)
            .Bool("isFall", &BlockData::isFall)
            .Int("hitPoint", &BlockData::hitPoint)
            .Int("downGradeID", &BlockData::downGradeID)
            .String("breakEffectName", &BlockData::breakEffectName)
            .String("breakSEName", &BlockData::breakSEName)
            .String("damageEffectName", &BlockData::damageEffectName)
            .String("damageSEName", &BlockData::damageSEName);
        return s;
    }();
    return schema;
}

std::optional<BlockDataList>& Cache() {
    static std::optional<BlockDataList> cache;
    return cache;
}

}  // namespace

const BlockDataList& Block::BlockData() {
    if (!Cache()) Cache() = BlockDataList{Schema().Load()};
    return *Cache();
}

void Block::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    // Parsing finishes before the assignment, so if it throws, the previous table stays in place.
    Cache() = BlockDataList{Schema().Parse(csv, fileName)};
}

// The next lookup loads the table again from the schema's own source, even if the dropped rows
// came from LoadFromCsv.
void Block::Release() { Cache().reset(); }

// Searches in table order, so the first row wins if an ID occurs twice; an unknown ID gives null.
// The leading :: names the row type, which the member function BlockData would otherwise hide.
const ::BlockData* Block::GetBlockData(int blockID) {
    const auto& rows = BlockData().blockDataList;
    auto it = std::find_if(rows.begin(), rows.end(), [blockID](const ::BlockData& r) { return r.blockID == blockID; });
    return it == rows.end() ? nullptr : &*it;
}

std::string Block::GetFileName(int blockID) {
    if (const ::BlockData* row = GetBlockData(blockID)) return row->fileName;
    Loggeer::ErrorLog("Block::GetFileName: no block " + std::to_string(blockID));
    return "";
}

// Walks the damage chain backwards to the undamaged block, each time looking for the row whose
// downGradeID is the current ID. If 10 downgrades to 11 and 11 to 12, a call with 12 finds 11,
// then 10, and returns row 10 as nothing downgrades to it. An ID that is neither in the table nor
// any row's downgrade gives null.
const ::BlockData* Block::GetInitialStateBlock(int id) {
    const auto& rows = BlockData().blockDataList;
    // Holds the start ID as well, so a chain that leads back to it ends the walk instead of
    // running forever.
    std::vector<int> seen{id};
    int current = id;
    for (;;) {
        // If several rows downgrade to the same block, the first in table order is followed.
        auto it = std::find_if(rows.begin(), rows.end(),
                               [current](const ::BlockData& r) { return r.downGradeID == current; });
        if (it == rows.end()) break;
        // A row 5 whose downGradeID is 5 stops here silently, and row 5 is the result.
        if (std::find(seen.begin(), seen.end(), it->blockID) != seen.end()) {
            // A row that turns into itself is a block without damage states; a longer loop is a
            // table fault.
            if (it->blockID != current)
                Loggeer::ErrorLog("Block::GetInitialStateBlock: the damage chain of " + std::to_string(id) +
                                  " loops back to " + std::to_string(it->blockID));
            break;
        }
        current = it->blockID;
        seen.push_back(current);
    }
    return GetBlockData(current);
}

std::string Block::GetRandomSpriteName() {
    const auto& rows = BlockData().blockDataList;
    // Checked first because an empty table has no row to index.
    if (rows.empty()) {
        Loggeer::ErrorLog("Block::GetRandomSpriteName: the block table is empty");
        return "";
    }
    // A look, not a rule: the cosmetic stream keeps replays of the game stream intact.
    return rows[static_cast<size_t>(eng::CosmeticRng().Range(0, static_cast<int>(rows.size())))].fileName;
}
