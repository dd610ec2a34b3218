#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/support/TemplateRef.h"
#include "puzzle/screen/PuzzleGimmickObject.h"

// What a gimmick's folder under assets/Gimmick says about it (gimmick.json): its kind, sound,
// wait, the pictures of its show, its tutorial pages, and the English twins of pictures that
// carry words. The templates built from it lay the pictures out by the gimmick's name.
struct GimmickDescription {
    static constexpr const char* kFolder = "Gimmick";

    std::string name;
    GimmickObjectType gimmickType = GimmickObjectType::Effect;
    std::string fileNameSE = PuzzleGimmickObject::kDefaultSE;
    float waitTime = 1.5f;
    std::vector<std::string> pictures;
    std::vector<std::string> pages;
    std::map<std::string, std::string> english;

    // "Gimmick/<name>/<piece>", the English twin when the player reads English.
    std::string PicturePath(const std::string& piece) const;

    // Null, logged, when the folder has no readable description.
    static std::optional<GimmickDescription> Load(const std::string& name);
    static std::optional<GimmickDescription> Parse(const std::string& name, const std::string& json);
    // The gimmick folders, sorted by name.
    static std::vector<std::string> FolderNames();
};

// The template of a gimmick: a full-screen object holding its PuzzleGimmickObject.
TemplateRef MakeGimmickTemplate(GimmickDescription description);
