/*
 * Keeps the game's key-to-text store in memory and moves it to and from one enciphered file. The
 * static SaveData calls forward to a single SaveDataBase, whose constructor works out the file
 * path and loads the file. Loading runs bytes through Crypt and the JSON parser into the
 * dictionary, and saving takes the same path backwards. A file that cannot be used is renamed out
 * of the way; if that fails, or the cipher settings are wrong, writeBlocked stops Save from
 * replacing it.
 */
#include "foundation/save/SaveData.h"

#include <charconv>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "foundation/save/Crypt.h"
#include "platform/Clock.h"
#include "platform/Crypto.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kInvalidKey = "invalid key!!";
// A save is a few kilobytes; a file this large is not ours and would only cost memory and time.
constexpr uint64_t kMaxSaveFileBytes = 4 << 20;

// The maker and product settings become a file name: nothing in them may leave the folder.
std::string FileNamePart(const std::string& setting, const std::string& value) {
    std::string out = value;
    for (char& c : out)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (out.empty() || out == "." || out == "..") out = "_";
    if (out != value) Loggeer::ErrorLog("setting " + setting + " is not usable in a file name; using \"" + out + "\"");
    return out;
}

// "20261226T070000Z": the ISO stamp without the characters file names trip over.
std::string FileStamp() {
    std::string stamp;
    for (char c : eng::FormatIsoUtc(eng::CurrentClock().Now()))
        if (c != '-' && c != ':') stamp += c;
    return stamp;
}

// True only when the number takes up the whole text: "12" passes, "12a" stops short of the end and
// fails. from_chars does not accept a leading '+', so it is removed first. `out` may have been
// written even on failure, so use it only after true.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    std::string_view s = text;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// An empty array passes.
bool IsStringArray(const eng::OrderedJson& v) {
    if (!v.is_array()) return false;
    for (const auto& e : v)
        if (!e.is_string()) return false;
    return true;
}

}  // namespace

std::unique_ptr<SaveData::SaveDataBase> SaveData::savedatabase;

// The first call reads the file through the constructor, so even a plain getter may touch the
// disk.
SaveData::SaveDataBase& SaveData::Database() {
    if (!savedatabase) savedatabase = std::make_unique<SaveDataBase>();
    return *savedatabase;
}

// References obtained from Database() dangle after this, and changes not yet saved are lost.
void SaveData::Reset() { savedatabase.reset(); }

bool SaveData::Save() { return Database().Save(); }
void SaveData::SetString(const std::string& key, const std::string& value) { Database().SetString(key, value); }
std::string SaveData::GetString(const std::string& key, const std::string& _default) {
    return Database().GetString(key, _default);
}
void SaveData::SetInt(const std::string& key, int value) { Database().SetInt(key, value); }
int SaveData::GetInt(const std::string& key, int _default) { return Database().GetInt(key, _default); }
void SaveData::SetFloat(const std::string& key, float value) { Database().SetFloat(key, value); }
float SaveData::GetFloat(const std::string& key, float _default) { return Database().GetFloat(key, _default); }
void SaveData::Remove(const std::string& key) { Database().Remove(key); }
bool SaveData::ContainsKey(const std::string& key) { return Database().ContainsKey(key); }
std::vector<std::string> SaveData::Keys() { return Database().Keys(); }
void SaveData::Clear() { Database().Clear(); }

// The path and file name must be complete before the last two steps, since both work on
// FilePath().
SaveData::SaveDataBase::SaveDataBase() {
    std::string folder = eng::GameSettings().GetString("dataDir");
    if (folder.empty()) folder = eng::CurrentDevice().DataFolder().string();
    path = folder;
    if (path.empty() || path.back() != '/') path += "/";
    fileName = FileNamePart("saveMaker", eng::GameSettings().GetString("saveMaker")) + "." +
               FileNamePart("saveProduct", eng::GameSettings().GetString("saveProduct")) + ".savedata.json";
    // A write killed halfway leaves its temporary behind; nothing else will ever read it.
    eng::Files::RemoveStaleTemporaries(FilePath());
    Load();
}

// The setters, Remove and, through GetJsonString, the getters throw std::invalid_argument on an
// empty key. ContainsKey does not go through this check.
void SaveData::SaveDataBase::CheckKey(const std::string& key) {
    if (key.empty()) throw std::invalid_argument(kInvalidKey);
}

void SaveData::SaveDataBase::SetString(const std::string& key, const std::string& value) {
    CheckKey(key);
    // A new key goes to the end; an existing one keeps its place and only its text changes.
    saveDictionary[key] = value;
}

std::string SaveData::SaveDataBase::GetString(const std::string& key, const std::string& _default) const {
    auto text = GetJsonString(key);
    return text ? *text : _default;
}

void SaveData::SaveDataBase::SetInt(const std::string& key, int value) {
    CheckKey(key);
    saveDictionary[key] = std::to_string(value);
}

// The default covers an absent key only. A text that is present but not a whole int, such as
// "12.5" or one too large, gives 0.
int SaveData::SaveDataBase::GetInt(const std::string& key, int _default) const {
    auto text = GetJsonString(key);
    if (!text) return _default;
    int value = 0;
    return ParseWhole(*text, value) ? value : 0;
}

void SaveData::SaveDataBase::SetFloat(const std::string& key, float value) {
    CheckKey(key);
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // independent of the locale's decimal sign.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    saveDictionary[key] = ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

float SaveData::SaveDataBase::GetFloat(const std::string& key, float _default) const {
    auto text = GetJsonString(key);
    if (!text) return _default;
    float value = 0;
    return ParseWhole(*text, value) ? value : 0.f;
}

void SaveData::SaveDataBase::Remove(const std::string& key) {
    CheckKey(key);
    saveDictionary.erase(key);
}

bool SaveData::SaveDataBase::ContainsKey(const std::string& key) const { return saveDictionary.count(key) > 0; }

std::vector<std::string> SaveData::SaveDataBase::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(saveDictionary.size());
    for (const auto& entry : saveDictionary) keys.push_back(entry.first);
    return keys;
}

void SaveData::SaveDataBase::Clear() { saveDictionary.clear(); }

std::optional<std::string> SaveData::SaveDataBase::GetJsonString(const std::string& key) const {
    CheckKey(key);
    auto it = saveDictionary.find(key);
    if (it == saveDictionary.end()) return std::nullopt;
    return it->second;
}

// Absent keys and unusable text both give nullopt, but only the second is logged, so GetClass can
// fall back to its default either way.
std::optional<eng::OrderedJson> SaveData::SaveDataBase::ReadObject(const std::string& key) const {
    auto text = GetJsonString(key);
    if (!text) return std::nullopt;
    auto j = eng::ParseOrderedJson(*text);
    if (!j || !j->is_object()) {
        // The parser's reason quotes the text, which may hold the account password: not logged.
        Loggeer::ErrorLog("saved record \"" + key + "\" is not a JSON object; its default is used");
        return std::nullopt;
    }
    return j;
}

// The map is split into two parallel lists, where equal positions belong together: a -> 1 and b ->
// 2 become {"keys":["a","b"],"values":["1","2"]}.
std::string SaveData::SaveDataBase::ToJson() const {
    return RecordJson::Dump(eng::OrderedJson(Serialization<std::string, std::string>(saveDictionary)));
}

void SaveData::SaveDataBase::Load() {
    saveDictionary.clear();
    const std::filesystem::path file = FilePath();
    // No file is the normal first run: the store stays empty and writing stays allowed.
    if (!eng::Files::Exists(file)) return;
    if (Crypt::AesKey().size() != eng::Crypto::kAesBlockSize || Crypt::AesIV().size() != eng::Crypto::kAesBlockSize) {
        // The settings are wrong, not the file: leave it alone and write nothing over it.
        Loggeer::ErrorLog("the save cipher's key or IV setting is not 16 bytes; the save file is not read");
        // Nothing sets this back to false, so the block lasts until Reset() drops this object and
        // a new one is built.
        writeBlocked = true;
        return;
    }

    std::string why;
    auto bytes = eng::Files::ReadAll(file, kMaxSaveFileBytes, &why);
    if (!bytes) return SetAside("it cannot be read: " + why);
    // An empty string from ReadDocument means success; other text is the reason passed on to the
    // log.
    if (std::string fault = ReadDocument(*bytes, saveDictionary); !fault.empty()) return SetAside(fault);
}

std::string SaveData::SaveDataBase::ReadDocument(std::string_view bytes, Dictionary& into) {
    into.clear();
    // Save() puts this mark in front of the Base64 text, so it has to go before decoding. A file
    // without it is read too.
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    auto plain = Crypt::Decrypt(std::string(bytes));
    if (!plain) return "not Base64, or not whole cipher blocks";
    // Zero padding of the cipher; the JSON parser would refuse it.
    std::string_view document = *plain;
    while (!document.empty() && document.back() == '\0') document.remove_suffix(1);

    // The outer members' order does not matter; the plain parser stays fast however many there are.
    auto doc = eng::ParseJson(document);
    // Zero padding gives no sign of a wrong key or IV, so a file enciphered with another pair
    // usually shows up here as broken JSON.
    if (!doc || !doc->is_object()) return "not the save document's JSON";
    std::vector<std::string> keys, values;
    for (auto [member, list] : {std::pair{"keys", &keys}, std::pair{"values", &values}}) {
        auto it = doc->find(member);
        // A missing list counts as empty, which leaves no pairs to read.
        if (it == doc->end()) continue;
        if (!IsStringArray(*it)) return std::string("\"") + member + "\" is not a list of texts";
        it->get_to(*list);
    }

    // Only complete pairs are taken: 3 keys with 2 values give 2 entries.
    const size_t n = std::min(keys.size(), values.size());
    std::unordered_set<std::string_view> seen;
    seen.reserve(n);
    // All keys are checked before the first is moved, so a duplicate leaves `into` empty and the
    // message can still quote the key.
    for (size_t i = 0; i < n; ++i)
        if (!seen.insert(keys[i]).second) return "the key \"" + keys[i] + "\" is listed twice";
    // The set holds views into the strings of `keys`, which the loop below moves away; it must not
    // outlive them with entries in it.
    seen.clear();
    // The keys are known to differ: appended in order, without the map's search per key.
    into.reserve(n);
    for (size_t i = 0; i < n; ++i) into.emplace_back(std::move(keys[i]), std::move(values[i]));
    return {};
}

// The store is emptied in every case; what differs is whether later saves may write. They may once
// the file is renamed or if there was none, but not when the rename fails.
void SaveData::SaveDataBase::SetAside(const std::string& reason) {
    saveDictionary.clear();
    const std::filesystem::path file = FilePath();
    if (!eng::Files::Exists(file)) {
        Loggeer::ErrorLog("save store unreadable (" + reason + "), no file to keep; starting with an empty store");
        return;
    }
    std::filesystem::path aside = file;
    aside += ".corrupt-" + FileStamp();
    // Two bad files within a second keep both.
    for (int i = 2; eng::Files::Exists(aside); ++i) {
        // Rebuilt from the original path each round, or the suffixes would pile up. The second
        // file of one second ends in "-2", the next in "-3".
        aside = file;
        aside += ".corrupt-" + FileStamp() + "-" + std::to_string(i);
    }
    if (eng::Files::Rename(file, aside)) {
        Loggeer::ErrorLog("save file " + file.string() + " is unreadable (" + reason + "); kept as " +
                          aside.filename().string() + ", starting with an empty store");
    } else {
        // The bad file still sits at the save path, where the next Save() would replace it.
        writeBlocked = true;
        Loggeer::ErrorLog("save file " + file.string() + " is unreadable (" + reason +
                          ") and could not be set aside; it will not be written over this run");
    }
}

bool SaveData::SaveDataBase::Save() {
    const std::filesystem::path file = FilePath();
    // Tested before any work, so a blocked store never reaches the write below.
    if (writeBlocked) {
        Loggeer::ErrorLog("save file " + file.string() +
                          " not written: the file on disk could not be read or set aside");
        return false;
    }
    // The whole store is enciphered each time, as the file has no part that could be updated
    // alone.
    auto cipher = Crypt::Encrypt(ToJson());
    if (!cipher) {
        Loggeer::ErrorLog("save file " + file.string() + " not written: the save cipher is not set up");
        return false;
    }
    std::string bytes;
    // The extra byte is for the closing newline.
    bytes.reserve(kBom.size() + cipher->size() + 1);
    bytes.append(kBom).append(*cipher).append("\n");
    // A failure changes nothing in memory, so a later call writes these entries together with
    // newer ones.
    if (!eng::Files::WriteAtomic(file, bytes)) {
        Loggeer::ErrorLog("save file " + file.string() + " not written; the next save tries again");
        return false;
    }
    return true;
}
