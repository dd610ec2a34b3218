#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "foundation/support/TemplateRef.h"

class PuzzleGimmickObject;

// The puzzle screen's registry of gimmicks by name (the folders under assets/Gimmick), and the
// place they play: `root`, a layer over the board and the HUD.
class PuzzleGimmickController : public SingletonMonoBehaviour<PuzzleGimmickController> {
public:
    static constexpr const char* kNone = "None";

    eng::Handle<eng::Object> root;
    std::map<std::string, TemplateRef> dictionaryGimmick;

    // Registers every gimmick of the folder, one frame each.
    eng::Routine LoadGimmickObject();
    // The same at once (tests).
    void LoadGimmickObjectNow();
    // Plays a gimmick under `parent` (none: `root`). "None" plays nothing; an unknown name is
    // logged. Returns the played gimmick, or null.
    PuzzleGimmickObject* ApplyGimmick(const std::string& gimmickName, eng::Object* parent = nullptr);

private:
    // True when the gimmick went into the registry.
    bool AddGimmick(const std::string& name);
    std::vector<std::string> Folders() const;
};
