#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/save/RecordJson.h"
#include "foundation/support/Loggeer.h"
#include "platform/Json.h"

// All local state of the game: a key -> JSON-text store kept in memory, read from the save file at
// its first use and written back whole by Save(). Main thread only.
class SaveData {
public:
    // Keys in the order they were first set; the file keeps that order.
    using Dictionary = nlohmann::ordered_map<std::string, std::string>;

    template <typename... T>
    struct Serialization;
    class SaveDataBase;

    // Memory only; the file follows with the next Save().
    template <typename T>
    static void SetClass(const std::string& key, const T& obj);
    // A record read from the JSON under `key`; `_default` when the key is absent or its text is
    // not a JSON object (logged).
    template <typename T>
    static std::optional<T> GetClass(const std::string& key, std::optional<T> _default = std::nullopt);
    // Writes the whole store. False (logged) when the file could not be written; the store is kept
    // and the next Save() tries again.
    static bool Save();

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& _default = {});
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int _default = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float _default = 0);
    template <typename T>
    static void SetList(const std::string& key, const std::vector<T>& list);
    template <typename T>
    static std::vector<T> GetList(const std::string& key, std::vector<T> _default = {});
    static void Remove(const std::string& key);
    static bool ContainsKey(const std::string& key);
    static std::vector<std::string> Keys();
    static void Clear();

    // The one store, created (and the file read) at the first call.
    static SaveDataBase& Database();
    // Drops the store without writing it; the next call reads the file again (tests, and a data
    // folder changed by a setting).
    static void Reset();

private:
    static std::unique_ptr<SaveDataBase> savedatabase;
};

// The stored form of a list: {"target":[...]}.
template <typename T>
struct SaveData::Serialization<T> {
    std::vector<T> target;

    friend void to_json(eng::OrderedJson& j, const Serialization& s) {
        j = eng::OrderedJson::object();
        j["target"] = s.target;
    }
    friend void from_json(const eng::OrderedJson& j, Serialization& s) { RecordJson::Read(j, "target", s.target); }
};

// The stored form of a map: {"keys":[...],"values":[...]}, pairs in the map's order.
template <typename K, typename V>
struct SaveData::Serialization<K, V> {
    std::vector<K> keys;
    std::vector<V> values;
    // The map itself; not stored.
    nlohmann::ordered_map<K, V> target;

    Serialization() = default;
    explicit Serialization(nlohmann::ordered_map<K, V> map) : target(std::move(map)) {
        keys.reserve(target.size());
        values.reserve(target.size());
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    friend void to_json(eng::OrderedJson& j, const Serialization& s) {
        j = eng::OrderedJson::object();
        j["keys"] = s.keys;
        j["values"] = s.values;
    }
    friend void from_json(const eng::OrderedJson& j, Serialization& s) {
        RecordJson::Read(j, "keys", s.keys);
        RecordJson::Read(j, "values", s.values);
    }
};

class SaveData::SaveDataBase {
public:
    // Takes the folder and the file name from the settings, then reads the file.
    SaveDataBase();

    // The data folder followed by "/".
    const std::string& Path() const { return path; }
    // "<maker>.<product>.savedata.json".
    const std::string& FileName() const { return fileName; }
    std::filesystem::path FilePath() const { return std::filesystem::path(path + fileName); }

    template <typename T>
    void SetClass(const std::string& key, const T& obj) {
        CheckKey(key);
        eng::OrderedJson j = obj;
        saveDictionary[key] = RecordJson::Dump(j);
    }
    template <typename T>
    std::optional<T> GetClass(const std::string& key, std::optional<T> _default) const {
        auto j = ReadObject(key);
        if (!j) return _default;
        T record{};
        try {
            j->get_to(record);
        } catch (const nlohmann::json::exception&) {
            Loggeer::ErrorLog("saved record \"" + key + "\" could not be read; its default is used");
            return _default;
        }
        return record;
    }
    template <typename T>
    void SetList(const std::string& key, const std::vector<T>& list) {
        SetClass(key, Serialization<T>{list});
    }
    template <typename T>
    std::vector<T> GetList(const std::string& key, std::vector<T> _default) const {
        auto stored = GetClass<Serialization<T>>(key, std::nullopt);
        return stored ? std::move(stored->target) : std::move(_default);
    }

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& _default) const;
    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int _default) const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float _default) const;
    void Remove(const std::string& key);
    bool ContainsKey(const std::string& key) const;
    std::vector<std::string> Keys() const;
    void Clear();
    // The stored text, or nullopt when the key is absent.
    std::optional<std::string> GetJsonString(const std::string& key) const;

    // Replaces the map with the file's pairs. No file: empty. An unreadable file is renamed
    // "<file>.corrupt-<UTC stamp>" (logged) and the map starts empty, so the next Save() cannot
    // destroy the only copy of the player's backend account.
    void Load();
    bool Save();
    // The pairs of a save file's bytes (BOM, Base64 of the cipher, the document) into `into`; empty
    // when it reads, else why it does not (then `into` holds nothing usable).
    static std::string ReadDocument(std::string_view bytes, Dictionary& into);

    // Renames the file read at the start aside as unreadable (see Load) and empties the store; for
    // a file whose document was read but whose contents the game cannot use.
    void SetAside(const std::string& reason);

    // The document Save() enciphers: compact {"keys":[...],"values":[...]}.
    std::string ToJson() const;
    // False after an unreadable file could not be set aside: writing would destroy it.
    bool CanWrite() const { return !writeBlocked; }

private:
    static void CheckKey(const std::string& key);
    std::optional<eng::OrderedJson> ReadObject(const std::string& key) const;

    std::string path;
    std::string fileName;
    Dictionary saveDictionary;
    bool writeBlocked = false;
};

template <typename T>
void SaveData::SetClass(const std::string& key, const T& obj) {
    Database().SetClass(key, obj);
}

template <typename T>
std::optional<T> SaveData::GetClass(const std::string& key, std::optional<T> _default) {
    return Database().GetClass<T>(key, std::move(_default));
}

template <typename T>
void SaveData::SetList(const std::string& key, const std::vector<T>& list) {
    Database().SetList(key, list);
}

template <typename T>
std::vector<T> SaveData::GetList(const std::string& key, std::vector<T> _default) {
    return Database().GetList<T>(key, std::move(_default));
}
