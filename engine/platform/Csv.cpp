/*
 * Parses CSV text into a header and rows, and turns single fields into numbers, booleans and
 * integer lists. ParseCsv calls ReadRecord until the text ends; the two share a position and a
 * line counter, so a row keeps its starting line even when quoted fields span several. The first
 * record that is not blank becomes the header. The field parsers are independent of the table and
 * trim their input themselves.
 */
#include "platform/Csv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace eng {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A line of spaces is blank, but a lone "" is a real row with one empty field, which is why the
// quotes are tracked.
bool IsBlank(const std::vector<std::string>& fields, bool anyQuoted) {
    return !anyQuoted && fields.size() == 1 && Trim(fields[0]).empty();
}

// The false result lets ReadRecord report and return in one statement. `error` may be null.
bool Fail(std::string* error, int line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// Reads one record starting at `pos`; advances `pos` past its line break and `line` past
// every line break it consumed (quoted fields may span lines).
bool ReadRecord(std::string_view text, size_t& pos, int& line, std::vector<std::string>& fields, bool& anyQuoted,
                std::string* error) {
    // A record has at least one field, so an empty line gives one empty string. It also makes the
    // vector usable again after ParseCsv has moved from it.
    fields.assign(1, std::string());
    anyQuoted = false;
    // An unclosed quote swallows the text to its end, so the error names the line where the record
    // began.
    const int startLine = line;
    bool inQuotes = false;
    bool afterQuote = false;
    while (pos < text.size()) {
        char c = text[pos];
        if (inQuotes) {
            if (c == '"') {
                // A doubled quote stands for one and leaves the field open: "a""b" reads as a"b.
                if (pos + 1 < text.size() && text[pos + 1] == '"') {
                    fields.back() += '"';
                    pos += 2;
                    continue;
                }
                inQuotes = false;
                afterQuote = true;
            } else if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
                // A line break inside a field reads the same from CRLF and LF files.
            } else {
                if (c == '\n') ++line;
                fields.back() += c;
            }
            ++pos;
            continue;
        }
        if (c == ',') {
            fields.emplace_back();
            afterQuote = false;
            ++pos;
            continue;
        }
        // Outside quotes a '\r' ends the record only before '\n' or at the end of the text;
        // elsewhere it is an ordinary character.
        if (c == '\n' || (c == '\r' && (pos + 1 == text.size() || text[pos + 1] == '\n'))) {
            pos += (c == '\r' && pos + 1 < text.size()) ? 2 : 1;
            ++line;
            return true;
        }
        if (afterQuote) {
            // Spaces around a quoted field are tolerated (hand-edited tables), nothing else.
            if (c != ' ' && c != '\t') return Fail(error, line, "text after a closing quote");
        } else if (c == '"') {
            if (!Trim(fields.back()).empty()) return Fail(error, line, "quote inside an unquoted field");
            // Drops the spaces before the opening quote, so they do not become part of the value.
            fields.back().clear();
            inQuotes = true;
            anyQuoted = true;
        } else {
            fields.back() += c;
        }
        ++pos;
    }
    if (inQuotes) return Fail(error, startLine, "quoted field never closed");
    // The last record may lack a line break and still counts.
    ++line;
    return true;
}

}  // namespace

int CsvTable::ColumnIndex(std::string_view name) const {
    // The match is exact and the first of two equal names wins. Header fields are not trimmed, so
    // a stray space makes a name miss.
    auto it = std::find(header.begin(), header.end(), name);
    return it == header.end() ? -1 : static_cast<int>(it - header.begin());
}

std::optional<CsvTable> ParseCsv(std::string_view text, std::string* error) {
    // Left in place, the BOM would become part of the first column's name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    CsvTable table;
    bool haveHeader = false;
    size_t pos = 0;
    int line = 1;
    std::vector<std::string> fields;
    while (pos < text.size()) {
        // Taken before ReadRecord moves `line` past the record.
        const int rowLine = line;
        bool anyQuoted = false;
        if (!ReadRecord(text, pos, line, fields, anyQuoted, error)) return std::nullopt;
        if (IsBlank(fields, anyQuoted)) continue;
        if (!haveHeader) {
            table.header = std::move(fields);
            haveHeader = true;
        } else {
            table.rows.push_back(CsvRow{std::move(fields), rowLine});
        }
    }
    if (!haveHeader) {
        Fail(error, 1, "no header row");
        return std::nullopt;
    }
    return table;
}

std::optional<int> ParseInt(std::string_view field) {
    field = Trim(field);
    // from_chars accepts no leading '+', so it is removed here. The second test keeps "+-5" from
    // passing as -5.
    if (field.size() > 1 && field[0] == '+' && field[1] != '-') field.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Refuses trailing text such as "12x" as well as values that do not fit an int.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view field) {
    field = Trim(field);
    if (field.size() > 1 && field[0] == '+' && field[1] != '-') field.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars also reads "inf" and "nan"; isfinite keeps them out of the tables.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view field) {
    field = Trim(field);
    std::string lower(field);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "1") return true;
    if (lower == "false" || lower == "0") return false;
    return std::nullopt;
}

std::optional<std::vector<int>> ParseIntList(std::string_view field) {
    std::vector<int> values;
    field = Trim(field);
    if (field.empty()) return values;
    while (true) {
        size_t sep = field.find(';');
        auto value = ParseInt(field.substr(0, sep));
        // An empty piece is not an integer, so "1;;2" and "1;" fail as a whole.
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (sep == std::string_view::npos) break;
        field.remove_prefix(sep + 1);
    }
    return values;
}

}  // namespace eng
