/*
 * Turns a gimmick folder's gimmick.json into a GimmickDescription and builds the resource paths of
 * its pictures. Load reads the text and hands it to Parse, which refuses the document only for a
 * bad root or kind; other faulty fields fall back to defaults or are dropped. The resulting name
 * and english map are what PicturePath later draws on, together with the player's current
 * language.
 */
#include "puzzle/screen/GimmickDescription.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "platform/Json.h"
#include "platform/Resources.h"

// The language is read on each call, so a path built before a language change keeps the old
// picture. A piece with no twin, or an empty one, uses its own name.
std::string GimmickDescription::PicturePath(const std::string& piece) const {
    std::string file = piece;
    if (UserData::language == SystemLanguage::English)
        if (auto it = english.find(piece); it != english.end() && !it->second.empty()) file = it->second;
    return std::string(kFolder) + "/" + name + "/" + file;
}

std::optional<GimmickDescription> GimmickDescription::Load(const std::string& name) {
    std::string path = std::string(kFolder) + "/" + name + "/gimmick";
    // The name becomes part of the path, so it is checked before anything is read.
    if (!eng::IsSafeResourcePath(path)) return std::nullopt;
    std::optional<std::string> text = eng::LoadText(path, std::array<std::string_view, 1>{".json"});
    if (!text) return std::nullopt;
    return Parse(name, *text);
}

std::optional<GimmickDescription> GimmickDescription::Parse(const std::string& name, const std::string& json) {
    std::optional<eng::Json> doc = eng::ParseJson(json);
    if (!doc || !doc->is_object()) {
        Loggeer::ErrorLog("gimmick " + name + ": gimmick.json is not a JSON object");
        return std::nullopt;
    }
    // A missing key or a non-array gives an empty list; bad entries are skipped and the rest keep
    // their order, which sets the order of tutorial pages and firework bursts.
    auto names = [&](const char* key) {
        std::vector<std::string> out;
        if (auto it = doc->find(key); it != doc->end() && it->is_array())
            for (const eng::Json& v : *it)
                if (v.is_string() && eng::IsSafeResourcePath(v.get<std::string>())) out.push_back(v.get<std::string>());
        return out;
    };
    GimmickDescription d;
    d.name = name;
    auto type = doc->find("gimmickType");
    // The integer test must precede get, which throws on a string. It also refuses 1.0, and the
    // range keeps the enum cast below valid.
    if (type == doc->end() || !type->is_number_integer() || type->get<int>() < 0 || type->get<int>() > 1) {
        Loggeer::ErrorLog("gimmick " + name + ": gimmickType must be 0 (effect) or 1 (tutorial)");
        return std::nullopt;
    }
    d.gimmickType = static_cast<GimmickObjectType>(type->get<int>());
    if (auto it = doc->find("fileNameSE"); it != doc->end() && it->is_string()) d.fileNameSE = it->get<std::string>();
    if (auto it = doc->find("waitTime"); it != doc->end() && it->is_number()) {
        float w = it->get<float>();
        // A broken wait must not hold a tutorial page for ever or end an effect before it shows.
        d.waitTime = std::isfinite(w) ? std::clamp(w, 0.0f, 30.0f) : d.waitTime;
    }
    d.pictures = names("pictures");
    d.pages = names("pages");
    if (auto it = doc->find("english"); it != doc->end() && it->is_object())
        for (auto& [piece, file] : it->items())
            if (file.is_string() && eng::IsSafeResourcePath(file.get<std::string>()))
                d.english[piece] = file.get<std::string>();
    return d;
}

std::vector<std::string> GimmickDescription::FolderNames() {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path folder = eng::AssetsRoot() / kFolder;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string n = entry.path().filename().string();
        if (entry.is_directory(ec) && !n.starts_with('.')) out.push_back(n);
    }
    if (ec) Loggeer::ErrorLog("gimmick folder not readable: " + folder.string());
    // Directory iteration has no specified order.
    std::sort(out.begin(), out.end());
    return out;
}
