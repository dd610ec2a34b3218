/*
 * Fills the album list from the table: each row becomes a cell with its texts, its lock state and
 * a play action. A tap on an unlocked cell stores the story id in AlbumSelectData and then changes
 * to the story scene, naming the album as the second scene.
 */
#include "home/album/AlbumController.h"

#include <string>

#include "backend/GS2Data_MainStage.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "home/album/AlbumCell.h"
#include "story/player/AlbumSelectData.h"

bool AlbumController::IsUnlocked(const AlbumData& row) {
    if (UserData::DataBank && UserData::DataBank->endingCount > 0) return true;
    // Reaching the level is enough: a row with level 30 opens at a clear stage of 30, not 31.
    // Without a DataBank this test alone decides.
    return GS2Data_MainStage::GetClearStage() >= row.releaseStageLevel;
}

eng::Routine AlbumController::Initialize() {
    eng::Object* parent = root.Get();
    for (const AlbumData& row : AlbumDataBank::Data().dataList) {
        eng::Object* made = parent ? cell.Build(world(), parent) : nullptr;
        AlbumCell* c = made ? made->GetComponent<AlbumCell>() : nullptr;
        // A missing cell costs only its own episode; the loop goes on with the next row.
        if (!c) {
            Loggeer::ErrorLog("AlbumController: no cell for episode " + row.id);
            continue;
        }
        made->SetActive(true);
        if (eng::Text* t = c->number.Get()) t->text = row.id;
        if (eng::Text* t = c->title.Get()) t->text = Localize::GetText(row.titleNameKey);
        if (eng::Text* t = c->summary.Get()) t->text = Localize::GetText(row.summaryKey);
        const bool unlocked = IsUnlocked(row);
        c->SetDisplay(unlocked);
        if (eng::Button* play = c->playButton.Get()) {
            const std::string story = row.advFileName;
            // Lock state and story id are captured by value, because the tap comes long after the
            // loop's row reference is gone. Progress made later shows only in newly built cells.
            play->onClick.AddListener([unlocked, story] {
                if (!unlocked) return;
                SceneManager* manager = SceneManager::Instance();
                // A second tap during a scene change must not replace the story already chosen.
                if (!manager || manager->isSceneLoading) return;
                AlbumSelectData::nextADV = story;
                manager->SetScene(SceneName::ADV, SceneName::ALBUM);
            });
        }
    }
    co_await eng::NextFrame();
}
