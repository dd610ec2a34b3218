// The editor's mouse and keyboard: choosing a palette entry, painting the board, the cell-state
// keys and the shortcuts.
#include "core/World.h"
#include "editor/EditBlockWindow.h"
#include "editor/PuzzleEditScene.h"
#include "input/Collider2D.h"
#include "input/Input.h"
#include "ui/InputField.h"

namespace {

// The block hit by a ray at `point`, and whether it is a palette entry.
BlockBase* HitBlock(eng::World& world, eng::Vec2 point, bool& isEntry) {
    isEntry = false;
    auto hit = eng::Physics2D::Raycast(world, point);
    if (!hit || !hit->collider) return nullptr;
    eng::Object& o = hit->collider->gameObject();
    BlockBase* block = o.GetComponent<BlockBase>();
    isEntry = block && o.tag() == EditBlockWindow::kEntryTag;
    return block;
}

bool AnyMouseButtonHeld() {
    return eng::Input::GetMouseButton(0) || eng::Input::GetMouseButton(1) || eng::Input::GetMouseButton(2);
}

}  // namespace

void PuzzleEditScene::InputSwap() {
    EditBlockWindow* palette = editWindow.Get();
    bool isEntry = false;
    // The press itself says where it is: a first click on an entry chooses it.
    if (eng::Input::GetPointerDown()) {
        firstPressPos = eng::Input::PointerPosition();
        BlockBase* hit = HitBlock(world(), firstPressPos, isEntry);
        if (hit && isEntry) {
            selectBlock = eng::HandleOf(hit);
            if (palette) palette->Select(hit);
            isSetting = true;
            return;
        }
    }
    // A click shorter than a frame paints its cell too.
    if (eng::Input::GetPointer() || eng::Input::GetPointerDown()) {
        firstPressPos = eng::Input::PointerPosition();
        BlockBase* hit = HitBlock(world(), firstPressPos, isEntry);
        BlockBase* chosen = selectBlock.Get();
        BlockSlot* cell = hit && !isEntry ? hit->GetSlot() : nullptr;
        if (cell && chosen) {
            int x = cell->fieldX, y = cell->fieldY;
            if (CreateBlockInSlot(chosen->GetBlockID(), x, y))
                if (BlockSlot* painted = SlotAt(x, y)) painted->SetSlotData(palette ? palette->SlotID() : -1);
            isSetting = false;
        }
    }

    if (palette) {
        if (eng::Input::GetKeyDown(eng::KeyCode::F1))
            palette->SetSlotData(-1);
        else if (eng::Input::GetKeyDown(eng::KeyCode::F2))
            palette->SetSlotData(1);
        else if (eng::Input::GetKeyDown(eng::KeyCode::F3))
            palette->SetSlotData(2);
    }

    if (!eng::Input::AnyKeyDown() || !palette) return;
    // Keys typed into a name or number field are text, not shortcuts.
    if (eng::InputField::Focused()) return;
    eng::KeyCode key = DownKeyCheck();
    if (key == eng::KeyCode::Escape) return;
    if (!isSetting) {
        if (BlockBase* entry = palette->GetShortcutBlock(key)) selectBlock = eng::HandleOf(entry);
    } else if (BlockBase* chosen = selectBlock.Get()) {
        palette->SettingShortCut(chosen, key);
        isSetting = false;
    }
}

eng::KeyCode PuzzleEditScene::DownKeyCheck() const {
    if (AnyMouseButtonHeld()) return eng::KeyCode::Escape;
    for (eng::KeyCode code : eng::AllKeyCodes()) {
        if (code == eng::KeyCode::F1 || code == eng::KeyCode::F2 || code == eng::KeyCode::F3)
            return eng::KeyCode::Escape;
        if (eng::Input::GetKeyDown(code)) return code;
    }
    return eng::KeyCode::Escape;
}
