/*
 * Puts the statics of many unrelated classes back to their starting values, so that one process
 * can run the game, or a test, several times over. Nothing registers itself here: a new static
 * that a run changes needs its own line in Reset. GameApp::Run calls it before a run as well as
 * after, so each step must also work when nothing has been loaded.
 */
#include "app/RunState.h"

#include "core/World.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/PlaceholderScene.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "foundation/support/Utils.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/Item.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageEvent.h"
#include "foundation/tables/StageGenerate.h"
#include "foundation/tables/StageVictory.h"
#include "foundation/ui/StaticAspect.h"
#include "home/album/AlbumDataBank.h"
#include "home/rewards/Reward.h"
#include "home/screen/HomeScene.h"
#include "input/Input.h"
#include "puzzle/dialogs/PuzzleClearModal.h"
#include "story/player/AlbumSelectData.h"

void RunState::Reset() {
    eng::World::SetCurrent(nullptr);
    eng::Templates::Clear();
    eng::Input::Reset();
    eng::EventSystem::Reset();

    Block::Release();
    Item::Release();
    Localize::Release();
    SlotData::Release();
    Stage::Release();
    StageEvent::Release();
    StageGenerate::Release();
    StageVictory::Release();
    Reward::Release();
    AlbumDataBank::Release();

    SaveData::Reset();
    UserData::ResetForTest();
    // Set apart from the record, so it needs its own line beside ResetForTest.
    UserData::progress = {};

    // Handles into a world that is gone read as null, but nothing should keep them past the run.
    ForgetSingletonInstances();
    StaticAspect::_backgroundCamera.Reset();

    // Comes after the releases above, so anything they log is dropped too.
    Loggeer::ResetForTest();

    SceneManager::sceneChangeCheck = nullptr;
    PlaceholderScene::homePlayDialog.clear();
    Config::BLOCK_FALL_SIDE = false;
    Utils::timeResponce = -1;
    PuzzleClearModal::rewardService = {};
    HomeScene::ResetForTest();
    AlbumSelectData::nextADV.clear();
}
