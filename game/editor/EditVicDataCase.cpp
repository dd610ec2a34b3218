/*
 * Shows one candidate goal, with its picture and id, and fills its count from what the running
 * editor finds on the board. The count is held only in the input field: a search overwrites it, a
 * finished edit normalises it, and the CSV text copies it.
 */
#include "editor/EditVicDataCase.h"

#include "core/Object.h"
#include "editor/PuzzleEditScene.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "platform/Csv.h"
#include "puzzle/board/BlockInfo.h"
#include "render/Sprite.h"

const char* EditVicDataCase::TargetName(VictoryTarget target) {
    switch (target) {
        case VictoryTarget::Block: return "Block";
        case VictoryTarget::Slot: return "Slot";
        case VictoryTarget::None: break;
    }
    return "None";
}

void EditVicDataCase::SetData(VictoryTarget _target, int _id) {
    target = _target;
    id = _id;
    std::string fileName;
    if (target == VictoryTarget::Block) {
        const BlockData* row = Block::GetBlockData(id);
        if (!row) return;
        fileName = row->fileName;
    } else {
        const BlockSlotData* row = SlotData::GetBlockSlotData(id);
        if (!row) return;
        fileName = row->fileName;
    }
    if (eng::Text* t = idText.Get()) t->text = (target == VictoryTarget::Block ? "B:" : "S:") + std::to_string(id);
    if (eng::Image* image = blockImage.Get()) {
        // Slot is tested first because cell-state ids come from another table, where the boss
        // threshold has no meaning.
        const std::string& folder = target == VictoryTarget::Slot        ? slotAtlas
                                    : id >= BlockInfo::BOSS_BLOCK_ID_MIN ? spriteBossAtlas
                                                                         : spriteAtlas;
        image->sprite = fileName.empty() ? nullptr : eng::LoadSprite(folder + fileName);
    }
    TargetSearch();
    // SetData can run again for another target; without this guard the listeners would pile up and
    // one click would search several times.
    if (filled_) return;
    filled_ = true;
    // The callbacks hold a handle, not this, so they do nothing once the component is gone.
    eng::Handle<EditVicDataCase> self = HandleAs<EditVicDataCase>();
    if (eng::Button* b = serachButton.Get())
        b->onClick.AddListener([self] {
            if (EditVicDataCase* c = self.Get()) c->TargetSearch();
        });
    // Checked when the edit ends: a check at every keystroke would turn the field into "Error"
    // for good, since no text typed after it is a number.
    if (eng::InputField* field = inputField.Get())
        field->onEndEdit.AddListener([self](std::string text) {
            if (EditVicDataCase* c = self.Get()) c->CheckCount(text);
        });
}

void EditVicDataCase::TargetSearch() {
    PuzzleEditScene* editor = PuzzleEditScene::Instance();
    // Without an editor scene the count becomes 0. A count typed by hand is replaced as well.
    int count = editor ? editor->SearchBlockCount(target, id) : 0;
    if (eng::InputField* field = inputField.Get()) field->SetText(std::to_string(count));
}

void EditVicDataCase::CheckCount(const std::string& text) {
    eng::InputField* field = inputField.Get();
    if (!field) return;
    // For example, "abc" becomes "Error", which stays until a number is typed over it or a search
    // refills the field.
    std::optional<int> value = eng::ParseInt(text);
    field->SetText(value ? std::to_string(*value) : "Error");
}

// The field text goes in unchecked, so an unparsed count gives "Slot,5,Error", and a missing field
// leaves the last column empty, as in "Block,3,".
std::string EditVicDataCase::GetDataCsvFormat() const {
    const eng::InputField* field = inputField.Get();
    return std::string(TargetName(target)) + "," + std::to_string(id) + "," + (field ? field->text : "");
}
