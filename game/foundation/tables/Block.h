#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "foundation/tables/TableEnums.h"

// One kind of block.
struct BlockData {
    int blockID = 0;
    std::string blockName;
    // Sprite in the block sheet; also names "Animation/anim_" + fileName and "Material/mat_" + fileName.
    std::string fileName;
    ElementType elementType = ElementType::Red;
    BreakType breakType = BreakType::Normal;
    EffectTiming effectTiming = EffectTiming::None;
    BlockEffect blockEffect = BlockEffect::None;
    bool isMatch = false;
    bool isSwap = false;
    bool isFall = false;
    int hitPoint = 0;
    // The block this one turns into when damaged.
    int downGradeID = 0;
    std::string breakEffectName;
    std::string breakSEName;
    std::string damageEffectName;
    std::string damageSEName;
};

struct BlockDataList {
    std::vector<BlockData> blockDataList;
};

// The block table ("CsvData/BlockData"), loaded on first use. Lookups scan in table order and
// the first match wins.
class Block {
public:
    static const BlockDataList& BlockData();

    // The first row with that id, or null.
    static const ::BlockData* GetBlockData(int blockID);
    // "" (logged) when there is no such row.
    static std::string GetFileName(int blockID);
    // The undamaged form: walks back along the rows that turn into the current id. The walk
    // stops at an id it has already seen, so a row that down-grades to itself (or a loop in the
    // table) ends it instead of hanging.
    static const ::BlockData* GetInitialStateBlock(int id);
    // The fileName of a row drawn at random; "" (logged) for an empty table.
    static std::string GetRandomSpriteName();

    // Replaces the table with rows read from `csv` (tests use small fixtures).
    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "BlockData.csv");
    // Forgets the table; the next use loads the file again.
    static void Release();
};
