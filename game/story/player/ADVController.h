#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "story/script/ADVCommandData.h"
#include "story/script/ADVLine.h"
#include "story/stage/ADVEffectController.h"
#include "story/stage/ADVObject.h"
#include "story/stage/ADVTitle.h"
#include "ui/Text.h"

// Plays a loaded script line after line against the story stage. Routines that a line starts on
// the player (moves, shakes, background fades, vibration) run on this object beside the lines.
class ADVController : public eng::Component {
public:
    static constexpr double kTypeSeconds = 0.08;
    static constexpr double kMarkSeconds = 0.03;
    static constexpr double kTitleSeconds = 6.5;
    static constexpr double kEndSeconds = 2.0;
    // A script may ask for more; nobody wants the phone buzzing longer than this.
    static constexpr float kMaxVibrateSeconds = 10;

    std::array<eng::Handle<ADVCharacter>, 3> characters;
    eng::Handle<ADVBackGround> backGround;
    // Its parent is the name box.
    eng::Handle<eng::Text> nameText;
    // Its parent is the text window.
    eng::Handle<eng::Text> text;
    eng::Handle<eng::Object> TextMark;
    eng::Handle<ADVTitle> title;
    eng::Handle<ADVEffectController> effectController;
    std::vector<ADVCommandData> commandDatas;

    // The effects, then the script of story `id` (none found: nothing plays); texts emptied, the
    // mark and the three slots hidden.
    eng::Routine LoadData(std::string id);
    // Runs every line, then "ADV END", 2 s, and on to the screen the caller chose.
    eng::Routine PlayADV();
    // The command a keyword names; ERROR with an error line for one that names none.
    static ADVCommand ConvertCommand(const std::string& str);
    // "3 : CHSET,0,pic,1," as the dispatcher logs each line.
    static std::string DebugLine(int number, const ADVCommandData& data);

    void CharaSet(const ADVLine& line);
    void CharaDelete(const ADVLine& line);
    void CharaImage(const ADVLine& line);
    void CharaFaceImage(const ADVLine& line);
    void CharaDisplay(const ADVLine& line);
    void CharaMove(const ADVLine& line);
    void CharaFade(const ADVLine& line);
    void CharaShake(const ADVLine& line);
    void CharaColor(const ADVLine& line);
    void CharaSort(const ADVLine& line);
    void BGSet(const ADVLine& line);
    void BGFade(const ADVLine& line);
    void BGShake(const ADVLine& line);
    void BGColor(const ADVLine& line);
    // Types the line, then waits for a tap (the tap that completes the typing does not count).
    eng::Routine Text(ADVLine line);
    void TextWindowDipslay(const ADVLine& line);
    void Title(const ADVLine& line);
    eng::Routine Wait(ADVLine line);
    void Effect(const ADVLine& line);
    void Vive(const ADVLine& line);
    void BGM(const ADVLine& line);
    void SE(const ADVLine& line);
    // Nothing while the player has vibration off; 0 gives one pulse, else one every 0.5 s.
    eng::Routine Vibrate(float time);

    // Byte lengths of `line` after each UTF-16 unit is typed, cut back to whole code points.
    static std::vector<size_t> TypingSteps(std::string_view line);

private:
    ADVCharacter* Slot(int slot) const;
    eng::Object* NameBox() const;
    eng::Object* TextWindow() const;
    // A line with its parameters checked; the waited ones are awaited here.
    eng::Routine Run(ADVLine line);
};
