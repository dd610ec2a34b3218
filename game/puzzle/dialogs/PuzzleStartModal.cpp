/*
 * Runs the dialog shown before a stage: it fills in the level's texts and goals, lets the player
 * mark help items, and starts the puzzle or its story. Open refreshes the texts from UserData and
 * the tables and wires the buttons the first time; after that the listeners drive Play,
 * ToggleHelpItem and OnCloseButton. The marks live in UserData::useHelpItem rather than in the
 * dialog: Close clears them, while Play leaves them set through the scene change. Widgets are
 * reached through handles that may be empty, and a missing one is skipped.
 */
#include "puzzle/dialogs/PuzzleStartModal.h"

#include <string>
#include <tuple>
#include <vector>

#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_PuzzleItems.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageVictory.h"
#include "puzzle/screen/VictoryBar.h"
#include "puzzle/screen/VictoryInfo.h"

namespace {

// Gives null for a null button, a missing child or a child without a text, so callers need a
// single check.
eng::Text* LabelOf(eng::Button* b) {
    eng::Object* o = b ? b->gameObject().Find("Label") : nullptr;
    return o ? o->GetComponent<eng::Text>() : nullptr;
}

void Tint(eng::Button* b, eng::Color color) {
    if (eng::Image* image = b ? b->gameObject().GetComponent<eng::Image>() : nullptr) image->color = color;
}

}  // namespace

// The index is not checked here. It must be 0 to 2, which the loops over kHelpItemCount and the
// range test in ToggleHelpItem ensure.
int PuzzleStartModal::OwnedCount(int index) {
    return GS2Data_PuzzleItems::GetItemValue(kHelpItems[static_cast<size_t>(index)].wallet);
}

eng::Button* PuzzleStartModal::HelpItemButton(int index) const {
    switch (index) {
        case 0: return helpItem1.Get();
        case 1: return helpItem2.Get();
        case 2: return helpItem3.Get();
        default: return nullptr;
    }
}

void PuzzleStartModal::Open() {
    ModalBase::Open();
    const int next = UserData::GetNextStageID();
    if (eng::Text* t = levelText.Get()) t->text = Localize::Format("LEVEL_NUMBER", std::to_string(next));
    if (eng::Text* t = areaText.Get()) {
        const StageData* row = Stage::GetData(next);
        t->text = row ? Localize::GetText(row->stageNameKey) : "";
    }
    ShowGoals(next);
    // Only the counts: a choice made before this opening keeps its tint and mark.
    for (int i = 0; i < kHelpItemCount; ++i)
        if (!UserData::useHelpItem[static_cast<size_t>(i)])
            if (eng::Text* label = LabelOf(HelpItemButton(i))) label->text = std::to_string(OwnedCount(i));
    // The listeners are added at the first opening only. Added twice, one tap would run
    // ToggleHelpItem twice and undo its own choice.
    if (!isInit) {
        ButtonSetting();
        isInit = true;
    }
}

void PuzzleStartModal::ButtonSetting() {
    // The listeners hold a handle instead of a plain pointer, so a click that comes after the
    // dialog is gone finds null and does nothing.
    eng::Handle<PuzzleStartModal> self = HandleAs<PuzzleStartModal>();
    if (eng::Button* b = playButton.Get())
        b->onClick.AddListener([self] {
            if (PuzzleStartModal* m = self.Get()) m->Play();
        });
    if (eng::Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            if (PuzzleStartModal* m = self.Get()) m->OnCloseButton();
        });
    for (int i = 0; i < kHelpItemCount; ++i)
        if (eng::Button* b = HelpItemButton(i))
            b->onClick.AddListener([self, i] {
                if (PuzzleStartModal* m = self.Get()) m->ToggleHelpItem(i);
            });
}

// Leaves the dialog without calling Close, which would wipe the chosen help items before the next
// scene starts.
void PuzzleStartModal::Play() {
    if (!GS2Data_Life::CheckForLife()) {
        if (ModalBase* refill = lifeRecoveryModal.Get()) {
            refill->Open();
            return;
        }
        Loggeer::DebugLog("PuzzleStartModal: no life left; the stage does not start");
        if (SceneManager* manager = SceneManager::Instance())
            manager->PopupCoroutine(Localize::GetText("START_NO_LIVES"));
        return;
    }
    SceneManager* manager = SceneManager::Instance();
    if (!manager) {
        Loggeer::ErrorLog("PuzzleStartModal: no scene manager to start the stage");
        return;
    }
    // A stage without a table row has no story to look up and goes straight to the puzzle.
    const StageData* row = Stage::GetData(UserData::GetNextStageID());
    // The replay dialog of the puzzle screen never plays the story again.
    if (manager->currentSceneName != SceneName::PUZZLE && row && !row->ADVFileName.empty())
        manager->SetScene(SceneName::ADV, SceneName::PUZZLE);
    else
        manager->SetScene(SceneName::PUZZLE, SceneName::NONE);
}

void PuzzleStartModal::ToggleHelpItem(int index) {
    if (index < 0 || index >= kHelpItemCount) return;
    bool& chosen = UserData::useHelpItem[static_cast<size_t>(index)];
    // Unchoosing comes before the owned count is looked at, so a mark can be taken back even when
    // the count has dropped to zero.
    if (chosen) {
        chosen = false;
        ShowUnchosen(index);
        return;
    }
    if (OwnedCount(index) <= 0) return;
    chosen = true;
    eng::Button* b = HelpItemButton(index);
    Tint(b, kChosenTint);
    if (eng::Text* label = LabelOf(b)) label->text = kCheckMark;
}

// Changes the look alone; callers clear the flag in UserData first.
void PuzzleStartModal::ShowUnchosen(int index) {
    eng::Button* b = HelpItemButton(index);
    Tint(b, eng::Color::White());
    if (eng::Text* label = LabelOf(b)) label->text = std::to_string(OwnedCount(index));
}

void PuzzleStartModal::Close() {
    ModalBase::Close();
    for (int i = 0; i < kHelpItemCount; ++i) {
        UserData::useHelpItem[static_cast<size_t>(i)] = false;
        ShowUnchosen(i);
    }
}

void PuzzleStartModal::OnCloseButton() {
    SceneManager* manager = SceneManager::Instance();
    // Read before closing. It also implies that manager is not null, which the scene change below
    // relies on.
    const bool replay = manager && manager->currentSceneName == SceneName::PUZZLE;
    Close();
    if (replay) manager->SetScene(SceneName::HOME, SceneName::NONE);
}

void PuzzleStartModal::ShowGoals(int stageID) {
    eng::Object* row = goalRow.Get();
    if (!row) return;
    // Goal widgets are rebuilt at every opening: the next stage may have changed.
    for (const auto& old : row->children())
        if (old->GetComponent<VictoryInfo>()) world().Destroy(old.get());
    // The old widgets are already gone here, so a stage without victory data shows an empty row,
    // not the goals of the stage before.
    const VictoryData* data = StageVictory::GetData(stageID);
    if (!data) return;
    std::vector<std::tuple<VictoryTarget, int, int>> goals;
    for (auto [target, id, count] :
         {std::tuple{data->target1, data->id_1, data->count_1}, std::tuple{data->target2, data->id_2, data->count_2},
          std::tuple{data->target3, data->id_3, data->count_3}, std::tuple{data->target4, data->id_4, data->count_4}})
        if (target != VictoryTarget::None) goals.emplace_back(target, id, count);
    // Empty target slots were dropped above, so the row stays centred: two goals stand at -75 and
    // 75, three at -150, 0 and 150. With no goals the loop body, and its size minus one, is not
    // reached.
    for (size_t i = 0; i < goals.size(); ++i) {
        auto [target, id, count] = goals[i];
        // Centred, one widget width apart.
        const float x = (static_cast<float>(i) - static_cast<float>(goals.size() - 1) / 2) * kGoalSpacing;
        eng::Object* widget = BuildVictoryInfo(world(), row);
        widget->transform.position = {x, 0};
        if (VictoryInfo* info = widget->GetComponent<VictoryInfo>()) info->Init(target, id, count);
    }
}
