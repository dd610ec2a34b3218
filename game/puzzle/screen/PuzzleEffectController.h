#pragma once
#include <map>
#include <set>
#include <string>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "foundation/support/TemplateRef.h"
#include "puzzle/board/PuzzleEnums.h"

// The stage screen's registry of break and damage effects, looked up by name by blocks and
// cells, plus the four item effects. Their looks are BreakEffects: drawn pieces, in the block's
// colour when the block has one. The board's sounds go through PlaySE here too, so there is one
// place that talks to the sound manager.
class PuzzleEffectController : public SingletonMonoBehaviour<PuzzleEffectController> {
public:
    // The folder the effects are registered under, as the tables name them.
    static constexpr const char* kEffectFolder = "Effect/BlockBreak";
    static constexpr const char* kCombineEffectName = "pz_item_combine";

    std::map<std::string, TemplateRef> dictionaryEffect;
    TemplateRef skill1;
    TemplateRef skill2;
    TemplateRef skill3;
    TemplateRef skill4;
    eng::Handle<eng::Object> skillItemRoot;

    // Registers every effect of the folder, waiting one frame per new name.
    eng::Routine LoadPuzzleEffect();
    // The same at once (tests, the editor).
    void LoadPuzzleEffectNow();
    // The effect of that name; unset for "" (no effect) and for an unknown name, which is
    // logged once and not looked up again.
    TemplateRef GetBreakEffect(const std::string& effectName);
    TemplateRef GetItemEffect(ItemState state) const;

    // The registry of the current screen, or null (headless set-ups without one show nothing).
    static TemplateRef FindBreakEffect(const std::string& effectName);
    // A one-shot sound effect; "" plays nothing. Without a sound manager nothing plays.
    static void PlaySE(const std::string& name);
    static void PlayBGM(const std::string& name, bool loop);

    // Names the folder holds, in its order.
    static const std::vector<std::string>& EffectNames();

private:
    bool AddEffect(const std::string& name);
    std::set<std::string> missed_;
};
