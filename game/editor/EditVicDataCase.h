#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "foundation/tables/TableEnums.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

// One candidate goal of the goal-row builder: a block or a cell state found on the board, its
// picture, its count (the board's, changeable) and a tick to make it a goal.
class EditVicDataCase : public eng::Component {
public:
    eng::Handle<eng::Toggle> toggle;
    eng::Handle<eng::Image> blockImage;
    eng::Handle<eng::Text> idText;
    eng::Handle<eng::InputField> inputField;
    eng::Handle<eng::Button> serachButton;
    VictoryTarget target = VictoryTarget::Block;
    int id = 0;
    // Pictures of blocks (ids below 800), of bosses, and of cell states.
    std::string spriteAtlas = "Blocks/";
    std::string spriteBossAtlas = "PuzzleImage/PuzzleBlockBossAtlas/";
    std::string slotAtlas = "Slots/";

    void SetData(VictoryTarget _target, int _id);
    // The count field = the board's count.
    void TargetSearch();
    // "Block,3,20": the kind, the id and the count field as it stands.
    std::string GetDataCsvFormat() const;

    // "Block", "Slot" or "None".
    static const char* TargetName(VictoryTarget target);

private:
    // An edited count ends as a whole number written back in decimal, or "Error".
    void CheckCount(const std::string& text);
    bool filled_ = false;
};
