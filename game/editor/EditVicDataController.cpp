/*
 * Lists what is on the edited board as tickable goal candidates and turns the ticked ones into one
 * comma-separated row of text. CreateData counts the board through the running PuzzleEditScene and
 * adds a row for what it finds; a toggle then goes to OnToggle, which keeps the ticked rows in
 * click order and has UpdateInputField rewrite the output field. Rows are held by handle, so a
 * ticked row that no longer exists drops out of the result.
 */
#include "editor/EditVicDataController.h"

#include <algorithm>

#include "core/Log.h"
#include "core/World.h"
#include "editor/PuzzleEditScene.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "puzzle/board/BlockInfo.h"
#include "ui/Toggle.h"

// Pads to kGoalCount but does not trim: stage "12" with the single goal "a,5,3" gives "12,a,5,3"
// and then ",None,-1,-1" three times. Five goals would all be printed, so UpdateInputField checks
// the number first.
std::string EditVicDataController::GoalRow(const std::string& stageID, const std::vector<std::string>& goals) {
    std::string row = stageID;
    for (const std::string& goal : goals) row += "," + goal;
    for (size_t i = goals.size(); i < static_cast<size_t>(kGoalCount); ++i) row += ",None,-1,-1";
    return row;
}

void EditVicDataController::Start() { Wire(); }

void EditVicDataController::Wire() {
    // Start and CreateData both come here; without the flag the second call would add the
    // listeners again and one click would run twice.
    if (wired_) return;
    wired_ = true;
    eng::Handle<EditVicDataController> self = HandleAs<EditVicDataController>();
    if (eng::Button* b = updateButton.Get())
        b->onClick.AddListener([self] {
            if (EditVicDataController* c = self.Get()) c->UpdateInputField();
        });
    if (eng::Button* b = close.Get())
        b->onClick.AddListener([self] {
            if (EditVicDataController* c = self.Get()) c->Close();
        });
}

void EditVicDataController::CreateData() {
    Wire();
    // A second save while the builder is open starts over rather than listing every id twice.
    ClearRows();
    PuzzleEditScene* editor = PuzzleEditScene::Instance();
    if (!editor) {
        eng::Log::Error("EditVicDataController: no editor to count the board of");
        return;
    }
    for (const BlockData& row : Block::BlockData().blockDataList) {
        // The board file's codes for an empty or a generated cell are no goals.
        if (row.blockID >= BlockInfo::EMPTY_BLOCK_ID) continue;
        if (editor->SearchBlockCount(VictoryTarget::Block, row.blockID) > 0) AddRow(VictoryTarget::Block, row.blockID);
    }
    for (const BlockSlotData& row : SlotData::Data().dataList)
        if (editor->SearchBlockCount(VictoryTarget::Slot, row.id) > 0) AddRow(VictoryTarget::Slot, row.id);
}

void EditVicDataController::AddRow(VictoryTarget target, int id) {
    eng::Object* o = rowTemplate.Build(world(), root.Get());
    EditVicDataCase* row = o ? o->GetComponentInChildren<EditVicDataCase>(true) : nullptr;
    if (!row) {
        eng::Log::Error("EditVicDataController: the row template " + rowTemplate.Describe() +
                        " built no EditVicDataCase");
        // The object never reached dataList, so ClearRows could not remove it later.
        if (o) world().Destroy(o);
        return;
    }
    o->SetActive(true);
    row->SetData(target, id);
    eng::Handle<EditVicDataCase> h = eng::HandleOf(row);
    eng::Handle<EditVicDataController> self = HandleAs<EditVicDataController>();
    if (eng::Toggle* t = row->toggle.Get())
        t->onValueChanged.AddListener([self, h](bool ticked) {
            if (EditVicDataController* c = self.Get()) c->OnToggle(h, ticked);
        });
    dataList.push_back(h);
}

void EditVicDataController::OnToggle(eng::Handle<EditVicDataCase> row, bool ticked) {
    // The row is taken out before it is added again, so it is never listed twice and a new tick
    // puts it last: ticking A and B, then A off and on, gives B, A.
    std::erase_if(targetList, [&](const eng::Handle<EditVicDataCase>& t) { return t == row || !t; });
    if (ticked) targetList.push_back(row);
    UpdateInputField();
}

void EditVicDataController::UpdateInputField() {
    std::erase_if(targetList, [](const eng::Handle<EditVicDataCase>& t) { return !t; });
    // A fifth tick leaves the field's earlier text in place. The tick stays in targetList, so
    // unticking any row brings the output up to date again.
    if (targetList.size() > static_cast<size_t>(kGoalCount)) {
        eng::Log::Error("<color=red>多すぎ</color>");
        return;
    }
    std::vector<std::string> goals;
    for (auto& t : targetList) goals.push_back(t->GetDataCsvFormat());
    if (eng::InputField* out = resaultText.Get()) out->SetText(GoalRow(inputID ? inputID->text : "", goals));
}

void EditVicDataController::ClearRows() {
    for (auto& h : dataList)
        if (EditVicDataCase* row = h.Get()) world().Destroy(&row->gameObject());
    dataList.clear();
    targetList.clear();
}

// Hiding this object also gives the board its input back, as PuzzleEditScene::Update skips
// InputSwap while the builder is shown.
void EditVicDataController::Close() {
    ClearRows();
    if (eng::InputField* out = resaultText.Get()) out->SetText("");
    gameObject().SetActive(false);
}
