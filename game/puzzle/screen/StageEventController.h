#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/tables/StageEvent.h"
#include "foundation/tables/TableEnums.h"
#include "render/Animator.h"
#include "ui/Text.h"

class PuzzleMain;
class PuzzleScene;
class PuzzleSceneUI;

// The stage's script of short scenes: at its turns a character beside the board is shown with a
// face, a line of talk types itself into the talk window, and a gimmick may play. Every row whose
// turn has come plays, in table order, and leaves the list.
class StageEventController : public eng::Component {
public:
    static constexpr const char* kCharaFolder = "Chara";
    static constexpr const char* kFirstChara = "Girl";
    // One character of the line every 0.06 s.
    static constexpr double kTypeSeconds = 0.06;
    static constexpr double kCheckAnimationDelay = 1.0;

    // Parent of the characters.
    eng::Handle<eng::Object> root;
    eng::Handle<eng::Animator> currentAnimator;
    eng::Handle<eng::Text> talkText;
    std::vector<eng::Handle<eng::Object>> charaList;
    std::string currentCharaName;
    std::string paramKey = "CHR_FaceState";
    FaceAnimState faceAnimState = FaceAnimState::A1;
    int stageID = -1;
    std::vector<StageEventData> eventList;
    int turn = 0;
    eng::RoutineHandle eventCroutine;
    eng::RoutineHandle textCoroutine;

    // The window around the talk text: shown while it holds a line.
    eng::Handle<eng::Object> talkWindow;
    // What has been typed of the line so far (the text also lays out the rest, unseen).
    std::string typedText;

    void SetData(int stageID);
    // `nowTurn` is the number of turns left (0 at the stage start, which counts no turn).
    bool CheckTrigger(int nowTurn);
    void ChangeCharacter(const std::string& nextCharaName);
    void SetAnimState(FaceAnimState state);
    void LoadCharaObject();
    eng::Routine Event();
    eng::Routine EventText(std::string str);
    eng::Routine CheckAnimtion();

    // The first row still to play whose turn has come, or eventList.end().
    std::vector<StageEventData>::iterator NextDueRow();

    void Update() override;

private:
    static constexpr const char* kHiddenOpen = "<color=#00000000>";
    static constexpr const char* kHiddenClose = "</color>";
    void SetTalk(const std::string& typed, const std::string& rest = {});
    float popTime_ = 1;
};

// Builds the talk window and the gimmick layer on the puzzle screen and fills the engine's and
// the screen's event and gimmick hooks.
void InstallStageEvents(PuzzleScene& scene, PuzzleMain& main, PuzzleSceneUI& ui);
