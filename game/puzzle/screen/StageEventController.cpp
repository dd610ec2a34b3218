/*
 * Plays a stage's scripted character talk, turn by turn. SetData builds the characters and loads
 * the stage's rows, and must come before CheckTrigger, which advances the turn count and starts a
 * routine when a row is due. That routine removes each due row from the list, switches character,
 * face and gimmick, then hands the line to a second routine that types it out. Update only
 * animates the window's scale.
 */
#include "puzzle/screen/StageEventController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "platform/Resources.h"
#include "puzzle/screen/PuzzleGimmickController.h"
#include "ui/Image.h"

namespace {

// The character pictures beside the board: 400 x 500 drawn at 60 %.
constexpr eng::Vec2 kCharaSize{240, 300};
constexpr int kFaceCount = 10;
// The window pops from 92 % when a new line starts, over 0.12 s.
constexpr float kPopFrom = 0.92f;
constexpr float kPopSeconds = 0.12f;

// The folders under assets/Chara, sorted: one character each.
std::vector<std::string> CharaFolders() {
    std::vector<std::string> out;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(eng::AssetsRoot() / StageEventController::kCharaFolder, ec))
        if (entry.is_directory(ec) && !entry.path().filename().string().starts_with('.'))
            out.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sorting keeps the character list the same on
    // every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// A character: its picture with an animator whose face state picks one of A1..A10.
eng::Object* BuildChara(eng::World& world, eng::Object* parent, const std::string& name, const std::string& paramKey) {
    eng::Object* chara = world.CreateObject(name, parent);
    chara->transform.size = kCharaSize;
    auto* image = chara->AddComponent<eng::Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    auto* animator = chara->AddComponent<eng::Animator>();
    animator->parameter = paramKey;
    for (int face = 1; face <= kFaceCount; ++face) {
        std::string path = std::string(StageEventController::kCharaFolder) + "/" + name + "/A" + std::to_string(face);
        // A character may have fewer faces: a missing picture just leaves that state number out.
        // State numbers equal the picture numbers, so state 3 shows A3.
        if (!eng::ResolveResource(path)) continue;
        if (eng::SpritePtr sprite = eng::LoadSprite(path)) animator->AddState(face, {sprite}, 12, false);
    }
    animator->SetInteger(paramKey, 1);
    return chara;
}

// The text's characters (UTF-8 code points), so the typing never shows half of one.
std::vector<std::string> CharacterUnits(const std::string& s) {
    std::vector<std::string> units;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length: 0xE3 shifted right by 4 is 0xE, so three bytes. A stray
        // byte counts as one, so the loop always advances.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // Text cut off in the middle of a character must not count past the end of the string.
        n = std::min(n, s.size() - i);
        units.push_back(s.substr(i, n));
        i += n;
    }
    return units;
}

}  // namespace

void StageEventController::LoadCharaObject() {
    eng::Object* parent = root.Get();
    if (!parent) parent = &gameObject();
    // Once per screen: a second set-up keeps the characters it has.
    if (charaList.empty())
        for (const std::string& name : CharaFolders()) {
            eng::Object* chara = BuildChara(world(), parent, name, paramKey);
            // Characters start hidden; ChangeCharacter shows the one that speaks.
            chara->SetActive(false);
            charaList.push_back(chara->handle());
        }
    ChangeCharacter(kFirstChara);
}

void StageEventController::SetData(int id) {
    LoadCharaObject();
    stageID = id;
    eventList = StageEvent::GetStageEventData(id);
    if (eventList.empty()) Loggeer::DebugLogTextRed("StageEventData Null : " + std::to_string(id));
    turn = 0;
}

std::vector<StageEventData>::iterator StageEventController::NextDueRow() {
    // Picks the first match in list order. Using <= rather than == means a row whose turn has
    // already passed still gets played.
    return std::find_if(eventList.begin(), eventList.end(),
                        [this](const StageEventData& row) { return row.eventTurn <= turn; });
}

bool StageEventController::CheckTrigger(int nowTurn) {
    // Only zero or non-zero matters in nowTurn: 0 checks the opening rows without counting a turn,
    // anything else adds one. With rows at turns 0 and 2, a call with 0 plays the first, the next
    // call returns false, and the one after plays the second.
    if (nowTurn != 0) turn += 1;
    if (NextDueRow() == eventList.end()) return false;
    // Stopping a running sequence loses no waiting rows: those not yet played are still in
    // eventList, and the new run picks them up.
    eventCroutine.Stop();
    eventCroutine = StartRoutine(Event());
    return true;
}

eng::Routine StageEventController::Event() {
    SetTalk("");
    for (;;) {
        auto due = NextDueRow();
        if (due == eventList.end()) break;
        // Copied because erase invalidates the iterator, and erased before playing so that a
        // restarted sequence cannot repeat the row.
        StageEventData row = *due;
        eventList.erase(due);
        ChangeCharacter(row.charaName);
        SetAnimState(row.animState);
        if (PuzzleGimmickController* gimmicks = PuzzleGimmickController::Instance())
            gimmicks->ApplyGimmick(row.gimmickName);
        // The previous line may still be typing and would write over the cleared window.
        textCoroutine.Stop();
        SetTalk("");
        textCoroutine = StartRoutine(EventText(Localize::GetText(row.localizeKey)));
        // The wait only separates one row from the next, so the last due row ends the routine at
        // once while its text goes on typing.
        if (NextDueRow() == eventList.end()) break;
        if (row.waitTime > 0) co_await eng::WaitSeconds(row.waitTime);
    }
}

// The string is taken by value so that it lives in the coroutine across frames.
eng::Routine StageEventController::EventText(std::string str) {
    if (str.empty()) co_return;
    // Restarts the window's pop, which Update then runs.
    popTime_ = 0;
    std::vector<std::string> units = CharacterUnits(str);
    // Counted from the line's start, so the frame steps never add up to a slower typing: the
    // first character at once, the n-th (n - 1) * 0.06 s later.
    double start = world().time();
    size_t shownCount = 0;
    std::string shown;
    while (shownCount < units.size()) {
        double elapsed = world().time() - start;
        // At 0.13 s, 0.13 / 0.06 truncates to 2, so three characters are due. The tiny addition
        // keeps a quotient rounded just below a whole number from delaying a character by a frame.
        size_t due = std::min(units.size(), static_cast<size_t>(elapsed / kTypeSeconds + 1e-6) + 1);
        for (; shownCount < due; ++shownCount) shown += units[shownCount];
        std::string rest;
        for (size_t i = shownCount; i < units.size(); ++i) rest += units[i];
        SetTalk(shown, rest);
        if (shownCount < units.size()) co_await eng::NextFrame();
    }
}

eng::Routine StageEventController::CheckAnimtion() {
    co_await eng::WaitSeconds(kCheckAnimationDelay);
    // The animator is looked up on each poll, so a character change during the wait is followed,
    // and a destroyed animator ends the wait.
    co_await eng::WaitUntil([this] {
        eng::Animator* a = currentAnimator.Get();
        return !a || a->IsStateFinished();
    });
    if (eng::Animator* a = currentAnimator.Get()) a->SetInteger(paramKey, 1);
}

void StageEventController::ChangeCharacter(const std::string& nextCharaName) {
    // A row without a name keeps the present speaker.
    if (nextCharaName.empty() || nextCharaName == currentCharaName) return;
    if (eng::Animator* a = currentAnimator.Get()) a->SetInteger(paramKey, 1);
    for (auto& c : charaList)
        if (eng::Object* o = c.Get(); o && o->name() == currentCharaName) o->SetActive(false);
    eng::Object* next = nullptr;
    for (auto& c : charaList)
        if (eng::Object* o = c.Get(); o && o->name() == nextCharaName) next = o;
    if (!next) {
        Loggeer::DebugLogTextRed("存在しないキャラクターです : " + nextCharaName);
        return;
    }
    next->SetActive(true);
    currentCharaName = nextCharaName;
    currentAnimator = eng::HandleOf(next->GetComponent<eng::Animator>());
    if (eng::Animator* a = currentAnimator.Get()) a->SetInteger(paramKey, 1);
}

void StageEventController::SetAnimState(FaceAnimState state) {
    faceAnimState = state;
    // None leaves the face as it is.
    if (state == FaceAnimState::None) return;
    if (eng::Animator* a = currentAnimator.Get(); a && a->gameObject().activeInHierarchy())
        a->SetInteger(paramKey, static_cast<int>(state));
}

void StageEventController::SetTalk(const std::string& typed, const std::string& rest) {
    typedText = typed;
    // The rest of the line is laid out unseen, so a word being typed never jumps to the next line.
    if (eng::Text* t = talkText.Get())
        t->text = rest.empty() || !t->richText ? typed : typed + kHiddenOpen + rest + kHiddenClose;
    // An empty line hides the window, so a row whose text is empty shows no window at all.
    if (eng::Object* w = talkWindow.Get()) w->SetActive(!typed.empty());
}

void StageEventController::Update() {
    // The window's pop when a line starts: drawing only, the line itself is already set.
    eng::Object* w = talkWindow.Get();
    if (!w || popTime_ >= kPopSeconds) return;
    popTime_ = std::min(kPopSeconds, popTime_ + static_cast<float>(world().deltaTime()));
    float u = popTime_ / kPopSeconds;
    // An ease-out: halfway through, u = 0.5 gives 0.92 + 0.08 * 0.75 = 0.98. popTime_ is capped,
    // so the last step ends at full size.
    float s = kPopFrom + (1 - kPopFrom) * (1 - (1 - u) * (1 - u));
    w->transform.scale = {s, s};
}
