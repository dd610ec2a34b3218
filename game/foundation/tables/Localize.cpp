/*
 * Turns keys from game data into display text in Japanese or English. Rows are parsed once into a
 * cache, duplicates are reported at that moment, and GetText scans the rows, picks the language
 * column and expands line breaks; Format then fills in a value. A second piece of shared state
 * remembers the keys already reported as missing, and it is cleared whenever the table is replaced
 * or released.
 */
#include "foundation/tables/Localize.h"

#include <optional>
#include <set>
#include <string_view>

#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<LocalizeData>& Schema() {
    static const TableSchema<LocalizeData> schema = [] {
        TableSchema<LocalizeData> s(Localize::kResourcePath);
        // The String reader accepts an empty field, so the Check is what keeps rows without a key
        // out.
        s.String("Key", &LocalizeData::Key)
            .String("J_Text", &LocalizeData::J_Text)
            .String("E_Text", &LocalizeData::E_Text)
            .Check(
                [](const LocalizeData& row) { return row.Key.empty() ? std::string("Key is empty") : std::string(); });
        return s;
    }();
    return schema;
}

std::optional<LocalizeDataList>& Cache() {
    static std::optional<LocalizeDataList> cache;
    return cache;
}

std::set<std::string, std::less<>>& MissedKeys() {
    static std::set<std::string, std::less<>> missed;
    return missed;
}

// Lookups keep the first row; a later duplicate is a content slip worth a line in the log.
LocalizeDataList Checked(std::vector<LocalizeData> rows, const std::string& fileName) {
    // Duplicates are only reported, not removed: the later rows stay in the list, out of reach of
    // GetText.
    std::set<std::string, std::less<>> seen;
    for (const LocalizeData& row : rows)
        if (!seen.insert(row.Key).second)
            Loggeer::ErrorLog(fileName + ": key \"" + row.Key + "\" appears again; the first row wins");
    return LocalizeDataList{std::move(rows)};
}

std::string WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end, or before another character, is copied as it is. There is
        // no escape for the pair itself: two backslashes and an n give one backslash and a line
        // break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

const LocalizeDataList& Localize::LocalizeData() {
    if (!Cache()) Cache() = Checked(Schema().Load(), std::string(kResourcePath) + ".csv");
    return *Cache();
}

void Localize::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = Checked(Schema().Parse(csv, fileName), fileName);
    // A key missing from the old table may be absent from the new one too, and that deserves its
    // own log line.
    MissedKeys().clear();
}

void Localize::Release() {
    Cache().reset();
    MissedKeys().clear();
}

std::string Localize::GetText(const std::string& key) { return GetText(key, UserData::IsJapaneseLanguage()); }

std::string Localize::GetText(const std::string& key, bool japanese) {
    for (const ::LocalizeData& row : LocalizeData().localizeDataList)
        if (row.Key == key) return WithLineBreaks(japanese ? row.J_Text : row.E_Text);
    // Once per key: a screen asks for its texts every time it is built.
    if (!key.empty() && MissedKeys().insert(key).second)
        Loggeer::ErrorLog(std::string(kResourcePath) + ": no row for the key \"" + key + "\"; the text stays empty");
    return "";
}

std::string Localize::Format(const std::string& key, const std::string& value) {
    static constexpr std::string_view kSlot = "{0}";
    std::string text = GetText(key);
    // The search resumes after the inserted value, so a value that itself contains "{0}" is not
    // expanded again and cannot loop forever. With "{0}/{0}" and "12", the slot at 0 gives
    // "12/{0}", the search from 2 finds 3, and the result is "12/12".
    for (size_t at = text.find(kSlot); at != std::string::npos; at = text.find(kSlot, at + value.size()))
        text.replace(at, kSlot.size(), value);
    return text;
}
