/*
 * Plays a story script line by line on the characters, background, talk window and sound. LoadData
 * must finish first: it fills commandDatas and clears the stage. PlayADV then decodes each line
 * and awaits Run, which passes it to the method for its command. Text, titles and waits hold the
 * script up, while moves, fades, shakes and vibration are started and go on beside the following
 * lines. When the list is exhausted, the next scene is opened.
 */
#include "story/player/ADVController.h"

#include <algorithm>

#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/support/Utils.h"
#include "foundation/tables/Localize.h"
#include "input/Input.h"
#include "story/player/ADVScene.h"
#include "story/script/ADVReader.h"

namespace {

// Length in bytes of the UTF-8 sequence starting with `lead`, and the UTF-16 units it makes;
// 0 bytes for a byte that starts no sequence.
void SequenceOf(unsigned char lead, size_t& bytes, int& units) {
    units = 1;
    if (lead < 0x80)
        bytes = 1;
    else if ((lead & 0xE0) == 0xC0)
        bytes = 2;
    else if ((lead & 0xF0) == 0xE0)
        bytes = 3;
    else if ((lead & 0xF8) == 0xF0) {
        // Four bytes encode a character above U+FFFF, which UTF-16 writes as a surrogate pair.
        bytes = 4;
        units = 2;
    } else
        bytes = 0;
}

}  // namespace

// Gives the byte length to show after each typing step, one step per UTF-16 unit. A one-byte
// letter, a three-byte kana and a four-byte emoji give 1, 4, 4, 8: the emoji takes two steps and
// appears on the second. An empty line gives no steps.
std::vector<size_t> ADVController::TypingSteps(std::string_view line) {
    std::vector<size_t> steps;
    size_t i = 0;
    while (i < line.size()) {
        size_t bytes = 0;
        int units = 1;
        SequenceOf(static_cast<unsigned char>(line[i]), bytes, units);
        // A sequence counts as whole only if it ends inside the line and each byte after the lead
        // is a continuation byte (10xxxxxx).
        bool whole = bytes > 0 && i + bytes <= line.size();
        for (size_t k = 1; whole && k < bytes; ++k)
            if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) whole = false;
        if (!whole) {
            // A broken byte is one unit of its own, shown as it is.
            bytes = 1;
            units = 1;
        }
        // A pair's first unit shows nothing new: never half a character.
        for (int u = 1; u < units; ++u) steps.push_back(i);
        // Moves on by at least one byte even for broken input, so the loop ends.
        i += bytes;
        steps.push_back(i);
    }
    return steps;
}

// Logs an unknown keyword and returns ERROR, which PlayADV takes as the sign to skip the line.
ADVCommand ADVController::ConvertCommand(const std::string& str) {
    if (auto command = ADVCommandFromKeyword(str)) return *command;
    Loggeer::ErrorLog("未定義のコマンド : " + str);
    return ADVCommand::ERROR;
}

// Every parameter is followed by a comma, the last one too, so empty parameters stay visible in
// the log.
std::string ADVController::DebugLine(int number, const ADVCommandData& data) {
    std::string line = std::to_string(number) + " : " + data.command + ",";
    for (const std::string& p : data.param) line += p + ",";
    return line;
}

// Gives null for a number outside the list as well as for a character that is gone. Callers need
// just one check, and such a line has no effect.
ADVCharacter* ADVController::Slot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(characters.size())) return nullptr;
    return characters[static_cast<size_t>(slot)].Get();
}

// The box is found as the parent of its label, so moving the label in the object tree changes what
// is shown and hidden.
eng::Object* ADVController::NameBox() const {
    const eng::Text* t = nameText.Get();
    return t ? t->gameObject().parent() : nullptr;
}

eng::Object* ADVController::TextWindow() const {
    const eng::Text* t = text.Get();
    return t ? t->gameObject().parent() : nullptr;
}

// Waits for the effects to load before the script is read. If reading fails the list is left
// empty, and PlayADV then goes straight to its ending.
eng::Routine ADVController::LoadData(std::string id) {
    if (ADVEffectController* effects = effectController.Get()) co_await effects->Load();
    std::optional<std::vector<ADVCommandData>> script = ADVReader().Read(id);
    commandDatas = script ? std::move(*script) : std::vector<ADVCommandData>();
    if (eng::Text* t = nameText.Get()) t->text.clear();
    if (eng::Text* t = text.Get()) t->text.clear();
    if (eng::Object* mark = TextMark.Get()) mark->SetActive(false);
    // The slots start hidden; CHSET brings a character into view.
    for (auto& slot : characters)
        if (ADVCharacter* c = slot.Get()) c->gameObject().SetActive(false);
}

// Awaits each line in turn. `number` starts at 1 and also counts skipped lines, so logged numbers
// match positions in commandDatas.
eng::Routine ADVController::PlayADV() {
    int number = 0;
    // By index and by copy: nothing a line does can pull the list from under the loop.
    for (size_t i = 0; i < commandDatas.size(); ++i) {
        const ADVCommandData data = commandDatas[i];
        ++number;
        const ADVCommand command = ConvertCommand(data.command);
        Loggeer::DebugLog(DebugLine(number, data));
        // ConvertCommand has already logged it; the next line follows in the same frame.
        if (command == ADVCommand::ERROR) continue;
        std::string why;
        std::optional<ADVLine> line = DecodeADVLine(command, data.param, &why);
        if (!line) {
            // Skipped whole, like a line that names no command: no half-done effect, no frame.
            Loggeer::ErrorLog("ADV line " + std::to_string(number) + " skipped (" + data.command + "): " + why);
            continue;
        }
        co_await Run(std::move(*line));
        // Puts at least one frame between played lines, even for commands that finish at once.
        co_await eng::NextFrame();
    }
    Loggeer::DebugLog("ADV END");
    // The last state stays up for kEndSeconds before the scene changes.
    co_await eng::WaitSeconds(kEndSeconds);
    ADVScene::GoToNextScene();
}

// Calls the method for the command. Only the branches with co_await delay the script; the others
// return at once, even if they have started a routine.
eng::Routine ADVController::Run(ADVLine line) {
    switch (line.command) {
        case ADVCommand::CHSET: CharaSet(line); break;
        case ADVCommand::CHDEL: CharaDelete(line); break;
        case ADVCommand::CHIMG: CharaImage(line); break;
        case ADVCommand::CHFACE: CharaFaceImage(line); break;
        case ADVCommand::CHDISP: CharaDisplay(line); break;
        case ADVCommand::CHMOVE: CharaMove(line); break;
        case ADVCommand::CHFADE: CharaFade(line); break;
        case ADVCommand::CHSHAKE: CharaShake(line); break;
        case ADVCommand::CHCOLOR: CharaColor(line); break;
        case ADVCommand::CHSORT: CharaSort(line); break;
        case ADVCommand::BGSET: BGSet(line); break;
        case ADVCommand::BGFADE: BGFade(line); break;
        case ADVCommand::BGSHAKE: BGShake(line); break;
        case ADVCommand::BGCOLOR: BGColor(line); break;
        case ADVCommand::TEXT: co_await Text(line); break;
        case ADVCommand::TEXTDISP: TextWindowDipslay(line); break;
        // The pause is made here because Title only fills the card and returns.
        case ADVCommand::TITLE:
            Title(line);
            co_await eng::WaitSeconds(kTitleSeconds);
            break;
        case ADVCommand::WAIT: co_await Wait(line); break;
        case ADVCommand::EFFECT: Effect(line); break;
        case ADVCommand::VIVE: Vive(line); break;
        case ADVCommand::BGM: BGM(line); break;
        case ADVCommand::SE: SE(line); break;
        // END has no work of its own here; PlayADV finishes by reaching the end of its list.
        case ADVCommand::END:
        case ADVCommand::ERROR: break;
    }
}

void ADVController::CharaSet(const ADVLine& line) {
    ADVCharacter* c = Slot(line.slot);
    if (!c) return;
    c->gameObject().SetActive(true);
    c->Set(line.name, line.number);
}

// Resets the character before hiding it, so the slot does not keep its old state for the next
// CHSET.
void ADVController::CharaDelete(const ADVLine& line) {
    ADVCharacter* c = Slot(line.slot);
    if (!c) return;
    c->Init();
    c->gameObject().SetActive(false);
}

void ADVController::CharaImage(const ADVLine& line) {
    if (ADVCharacter* c = Slot(line.slot)) c->SetImage(line.name);
}

void ADVController::CharaFaceImage(const ADVLine& line) {
    if (ADVCharacter* c = Slot(line.slot)) c->SetFaceImage(line.name, line.x, line.y);
}

void ADVController::CharaDisplay(const ADVLine& line) {
    if (ADVCharacter* c = Slot(line.slot)) c->SetDisplay(line.flag);
}

// Runs on the controller, unlike the fade, so it is not tied to the character's object. The script
// does not wait for the move to end.
void ADVController::CharaMove(const ADVLine& line) {
    if (ADVCharacter* c = Slot(line.slot)) StartRoutine(c->MovePos(line.number));
}

void ADVController::CharaFade(const ADVLine& line) {
    // On the character's own object: nothing runs while the slot is hidden, and the next
    // CHSET or CHDEL stops it.
    if (ADVCharacter* c = Slot(line.slot)) c->StartRoutine(c->Fade(line.flag, line.seconds));
}

// `x` is the strength handed to the shake and `seconds` its length; the script goes on meanwhile.
void ADVController::CharaShake(const ADVLine& line) {
    if (ADVCharacter* c = Slot(line.slot)) StartRoutine(c->Shake(line.x, line.seconds));
}

void ADVController::CharaColor(const ADVLine& line) {
    if (ADVCharacter* c = Slot(line.slot)) c->SetColor(line.color);
}

void ADVController::CharaSort(const ADVLine& line) {
    if (ADVCharacter* c = Slot(line.slot)) c->SetSorting(line.number);
}

void ADVController::BGSet(const ADVLine& line) {
    if (ADVBackGround* bg = backGround.Get()) bg->SetBG(line.name);
}

// Not awaited: a script that needs the fade finished must follow it with a WAIT.
void ADVController::BGFade(const ADVLine& line) {
    if (ADVBackGround* bg = backGround.Get()) StartRoutine(bg->Fade(line.flag, line.seconds));
}

void ADVController::BGShake(const ADVLine& line) {
    if (ADVBackGround* bg = backGround.Get()) StartRoutine(bg->Shake(line.x, line.seconds));
}

void ADVController::BGColor(const ADVLine& line) {
    if (ADVBackGround* bg = backGround.Get()) bg->SetColor(line.color);
}

// Types one spoken line and holds the script until the player releases the pointer. The sequence
// is typing, full text with mark, a short pause, then the wait for the release.
eng::Routine ADVController::Text(ADVLine line) {
    const std::string name = Localize::GetText(line.key);
    const std::string spoken = Localize::GetText(line.key2);
    // Copies of the handles are looked up again after each wait, so a label that disappears
    // meanwhile is simply skipped.
    eng::Handle<eng::Text> nameLabel = nameText;
    eng::Handle<eng::Text> label = text;
    eng::Handle<eng::Object> mark = TextMark;
    if (eng::Text* t = nameLabel.Get()) t->text = name;
    if (eng::Text* t = label.Get()) t->text.clear();
    if (eng::Object* m = mark.Get()) m->SetActive(false);
    // A line without a speaker's name hides the box instead of showing it empty.
    if (eng::Object* box = NameBox()) box->SetActive(!name.empty());

    for (size_t shown : TypingSteps(spoken)) {
        // Only a release in a frame that adds a unit cuts the typing short.
        const bool released = eng::Input::GetPointerUp();
        // Sets the whole prefix anew at each step; a repeated length, as for an emoji, just costs
        // one more kTypeSeconds.
        if (eng::Text* t = label.Get()) t->text.assign(spoken, 0, shown);
        if (released) break;
        co_await eng::WaitSeconds(kTypeSeconds);
    }
    // Completes the line when a release has cut the typing short.
    if (eng::Text* t = label.Get()) t->text = spoken;
    if (eng::Object* m = mark.Get()) m->SetActive(true);
    // Input is not read during this pause, so the release that ended the typing does not also
    // dismiss the line.
    co_await eng::WaitSeconds(kMarkSeconds);

    bool released = false;
    // Checks once per frame and passes one more frame after the release, so the next line starts
    // in a later frame than the tap.
    while (!released) {
        released = eng::Input::GetPointerUp();
        co_await eng::NextFrame();
    }
    if (eng::Text* t = nameLabel.Get()) t->text.clear();
    if (eng::Text* t = label.Get()) t->text.clear();
    if (eng::Object* m = mark.Get()) m->SetActive(false);
}

// The name box is hidden whether the window opens or closes; the next TEXT with a name shows it
// again. TEXT does not reopen a window that was closed here.
void ADVController::TextWindowDipslay(const ADVLine& line) {
    if (eng::Object* window = TextWindow()) window->SetActive(line.flag);
    if (eng::Object* box = NameBox()) box->SetActive(false);
}

void ADVController::Title(const ADVLine& line) {
    if (ADVTitle* card = title.Get()) card->Set(Localize::GetText(line.key));
}

// Zero or negative seconds add no wait, leaving just the frame PlayADV puts after each line.
eng::Routine ADVController::Wait(ADVLine line) {
    if (line.seconds > 0) co_await eng::WaitSeconds(line.seconds);
}

// The log entry means that the effect controller is missing, though it names the effect.
void ADVController::Effect(const ADVLine& line) {
    if (ADVEffectController* effects = effectController.Get())
        effects->CreateEffect(line.name, {line.x, line.y});
    else
        Loggeer::ErrorLog("Not found : " + line.name);
}

// Started on the side, so the following lines play during the vibration.
void ADVController::Vive(const ADVLine& line) { StartRoutine(Vibrate(line.seconds)); }

// Without a SoundManager the line passes silently and the script goes on.
void ADVController::BGM(const ADVLine& line) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(line.name, true);
}

void ADVController::SE(const ADVLine& line) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(line.name, false);
}

// Written as a negated comparison so that NaN is turned away along with negative times. Longer
// times are cut to kMaxVibrateSeconds.
eng::Routine ADVController::Vibrate(float time) {
    if (!(time >= 0)) co_return;
    co_await Utils::Vibrate(std::min(time, kMaxVibrateSeconds));
}
