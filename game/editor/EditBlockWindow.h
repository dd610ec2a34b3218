#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "foundation/support/TemplateRef.h"
#include "foundation/tables/SlotData.h"
#include "input/KeyCode.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/BlockSlot.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Text.h"

// The editor's palette: an entry per row of the block table (the special board-file codes 1000
// and up first), the chosen cell state, and the keyboard shortcuts kept in the preferences under
// "Edit_" + the block's name.
class EditBlockWindow : public eng::Component {
public:
    // Palette entries carry this tag; the board's blocks do not.
    static constexpr const char* kEntryTag = "Bullet";
    static constexpr const char* kEntryPrefix = "Edit_";

    // Shown by every entry while no cell state is chosen.
    eng::SpritePtr none;
    TemplateRef entryTemplate;
    eng::Handle<eng::Object> EditBlockRoot;
    std::vector<eng::Handle<BlockBase>> editBlockList;
    eng::Handle<eng::Button> slotChangeButton;
    std::optional<BlockSlotData> slotData;
    // The cell-state pictures, by the state row's fileName.
    std::string spriteAtlas = BlockSlot::kSpriteFolder;

    void Start() override;

    // id <= 0 chooses no state; an id without a row is logged and chooses none too.
    void SetSlotData(int id);
    // The state after the chosen one in table order; none after the last, the first after none.
    void NextSlotData();
    void LoadShortCut();
    void SaveShortCut();
    void Select(const BlockBase* block);
    void SettingShortCut(const BlockBase* block, eng::KeyCode key);
    BlockBase* GetShortcutBlock(eng::KeyCode key);

    // The shortcut label of an entry, or null.
    static eng::Text* ShortcutText(const BlockBase* entry);
    // The state id chosen, -1 for none.
    int SlotID() const { return slotData ? slotData->id : -1; }
};
