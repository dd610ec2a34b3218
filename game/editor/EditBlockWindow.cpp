/*
 * Builds one palette entry per usable row of the block table when the component starts, then keeps
 * the entries' pictures, highlight and shortcut labels up to date through the handle list filled
 * there. A label's text is the working copy of a shortcut: it is loaded from the preferences once
 * the entries exist and written back when a key is assigned. Key lookups compare the key's name
 * with the labels, not with the preferences.
 */
#include "editor/EditBlockWindow.h"

#include "core/Log.h"
#include "core/World.h"
#include "foundation/tables/Block.h"
#include "platform/Device.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/BossBlock.h"
#include "ui/Image.h"

namespace {

constexpr eng::Color kSelected{1.f, 0.92f, 0.016f, 1.f};

eng::Image* EntryImage(const BlockBase* entry) {
    return entry ? entry->gameObject().GetComponent<eng::Image>() : nullptr;
}

}  // namespace

eng::Text* EditBlockWindow::ShortcutText(const BlockBase* entry) {
    eng::Object* label = entry ? entry->gameObject().Find("Shortcut") : nullptr;
    return label ? label->GetComponent<eng::Text>() : nullptr;
}

void EditBlockWindow::Start() {
    eng::Object* root = EditBlockRoot.Get();
    for (const BlockData& row : Block::BlockData().blockDataList) {
        eng::Object* o = entryTemplate.Build(world(), root);
        BlockBase* entry = o ? o->GetComponent<BlockBase>() : nullptr;
        if (!entry) {
            eng::Log::Error("EditBlockWindow: the entry template " + entryTemplate.Describe() + " built no BlockBase");
            // The object already hangs under the root by now, so one without a BlockBase is
            // destroyed instead of staying in the palette as a dead entry.
            if (o) world().Destroy(o);
            continue;
        }
        entry->SetBlockData(row.blockID, false);
        if (entry->IsBossBlock())
            if (BossBlock* boss = BossBlock::Ensure(entry)) boss->SetBigBlockImage(false);
        o->SetActive(true);
        // The name doubles as the preference key of the shortcut, so it has to be set before
        // LoadShortCut runs. Renaming a block in the table loses its stored key.
        o->SetName(kEntryPrefix + row.blockName);
        // The list keeps table order while special codes move only among the siblings. Each one
        // goes to the very front in turn, so they show in reverse table order.
        editBlockList.push_back(eng::HandleOf(entry));
        // The board file's special codes stand first.
        if (row.blockID >= BlockInfo::EMPTY_BLOCK_ID) o->SetAsFirstSibling();
    }
    if (eng::Button* b = slotChangeButton.Get()) {
        eng::Handle<EditBlockWindow> self = HandleAs<EditBlockWindow>();
        b->onClick.AddListener([self] {
            if (EditBlockWindow* w = self.Get()) w->NextSlotData();
        });
    }
    // Both calls walk editBlockList, so they must follow the loop that fills it.
    SetSlotData(-1);
    LoadShortCut();
}

void EditBlockWindow::SetSlotData(int id) {
    const BlockSlotData* row = id > 0 ? SlotData::GetBlockSlotData(id) : nullptr;
    if (id > 0 && !row) eng::Log::Error("<color=red>BlockSLotData Null : " + std::to_string(id) + "</color>");
    if (eng::Button* b = slotChangeButton.Get())
        if (auto* label = b->gameObject().GetComponentInChildren<eng::Text>(true))
            label->text = "Slot : " + (row ? row->name : std::string("通常"));
    slotData = row ? std::optional<BlockSlotData>(*row) : std::nullopt;
    // A chosen row without a fileName also shows the "none" picture, so SlotID tells whether a
    // state is chosen, not the picture.
    eng::SpritePtr picture = row && !row->fileName.empty() ? eng::LoadSprite(spriteAtlas + row->fileName) : none;
    for (auto& h : editBlockList)
        if (eng::Image* image = EntryImage(h.Get())) image->sprite = picture;
}

// Steps by position in the table, so ids may have gaps: with rows 3, 5 and 8 the clicks give 3, 5,
// 8, none, then 3 again.
void EditBlockWindow::NextSlotData() {
    const auto& rows = SlotData::Data().dataList;
    if (rows.empty()) return SetSlotData(-1);
    if (!slotData) return SetSlotData(rows.front().id);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == slotData->id) return SetSlotData(i + 1 < rows.size() ? rows[i + 1].id : -1);
    SetSlotData(-1);
}

void EditBlockWindow::LoadShortCut() {
    eng::Device& device = eng::CurrentDevice();
    for (auto& h : editBlockList)
        if (BlockBase* entry = h.Get())
            if (eng::Text* label = ShortcutText(entry))
                label->text = device.GetPrefString(entry->gameObject().name(), "");
}

void EditBlockWindow::SaveShortCut() {
    eng::Device& device = eng::CurrentDevice();
    for (auto& h : editBlockList) {
        BlockBase* entry = h.Get();
        eng::Text* label = ShortcutText(entry);
        // A destroyed entry yields a null label, so this check also protects the use of entry
        // below.
        if (!label) continue;
        const std::string& key = entry->gameObject().name();
        // Each change is written out at once; unchanged entries need no write.
        if (!device.HasPref(key) || device.GetPrefString(key) != label->text) device.SetPrefString(key, label->text);
    }
}

// Matches by block id, so a block from the board can be passed as well as a palette entry; null
// clears the highlight.
void EditBlockWindow::Select(const BlockBase* block) {
    for (auto& h : editBlockList) {
        BlockBase* entry = h.Get();
        if (eng::Image* image = EntryImage(entry))
            image->color = block && entry->GetBlockID() == block->GetBlockID() ? kSelected : eng::Color::White();
    }
}

void EditBlockWindow::SettingShortCut(const BlockBase* block, eng::KeyCode key) {
    const std::string name = eng::KeyCodeName(key);
    // Taking the key from its former holder comes first; done after the assignment, it would wipe
    // the new label too. The save then stores both changes.
    for (auto& h : editBlockList)
        if (eng::Text* label = ShortcutText(h.Get()); label && label->text == name) label->text = "";
    if (eng::Text* label = ShortcutText(block)) label->text = name;
    SaveShortCut();
}

// A hit also moves the highlight to the entry; a miss returns null and leaves the highlight alone.
BlockBase* EditBlockWindow::GetShortcutBlock(eng::KeyCode key) {
    const std::string name = eng::KeyCodeName(key);
    for (auto& h : editBlockList) {
        BlockBase* entry = h.Get();
        if (eng::Text* label = ShortcutText(entry); label && label->text == name) {
            Select(entry);
            return entry;
        }
    }
    return nullptr;
}
