/*
 * Turns the folder list into a map of templates, then builds one on request under a parent object
 * and starts the gimmick component found in it. Loading has to come before playing: ApplyGimmick
 * looks only in the map and does not load a missing name itself.
 */
#include "puzzle/screen/PuzzleGimmickController.h"

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "puzzle/screen/GimmickDescription.h"
#include "puzzle/screen/PuzzleGimmickObject.h"

std::vector<std::string> PuzzleGimmickController::Folders() const {
    std::vector<std::string> names = GimmickDescription::FolderNames();
    Loggeer::DebugLog("Find PuzzleGimmick : " + std::to_string(names.size()));
    return names;
}

bool PuzzleGimmickController::AddGimmick(const std::string& name) {
    std::optional<GimmickDescription> d = GimmickDescription::Load(name);
    if (!d) {
        Loggeer::DebugLogTextRed("Load Failed : " + name);
        return false;
    }
    dictionaryGimmick[name] = MakeGimmickTemplate(std::move(*d));
    return true;
}

eng::Routine PuzzleGimmickController::LoadGimmickObject() {
    // The loop keeps the returned list alive across the waits, so `name` stays valid. A gimmick
    // that failed to load costs no frame.
    for (const std::string& name : Folders())
        if (AddGimmick(name)) co_await eng::NextFrame();
}

void PuzzleGimmickController::LoadGimmickObjectNow() {
    for (const std::string& name : Folders()) AddGimmick(name);
}

PuzzleGimmickObject* PuzzleGimmickController::ApplyGimmick(const std::string& gimmickName, eng::Object* parent) {
    if (gimmickName == kNone || gimmickName.empty()) return nullptr;
    auto it = dictionaryGimmick.find(gimmickName);
    if (it == dictionaryGimmick.end()) {
        Loggeer::DebugLogTextRed("Not found gimmick : " + gimmickName);
        return nullptr;
    }
    if (!parent) parent = root.Get();
    if (!parent) parent = &gameObject();
    eng::Object* played = it->second.Build(world(), parent);
    PuzzleGimmickObject* gimmick = played ? played->GetComponentInChildren<PuzzleGimmickObject>(true) : nullptr;
    if (!gimmick) {
        Loggeer::ErrorLog("gimmick " + gimmickName + " was built without its PuzzleGimmickObject");
        // A gimmick removes itself at the end of its own routine; without that component the built
        // object would stay on the screen.
        if (played) world().Destroy(played);
        return nullptr;
    }
    // Init starts the routine that ends by destroying the gimmick, so the returned pointer is good
    // only until then.
    gimmick->Init();
    return gimmick;
}
