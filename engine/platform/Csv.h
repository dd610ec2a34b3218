#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct CsvRow {
    std::vector<std::string> fields;
    // 1-based line of the file where the row starts (the header is line 1), for "file:line" logs.
    int line = 0;
};

struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRow> rows;
    // Index of a header column, or -1.
    int ColumnIndex(std::string_view name) const;
};

// UTF-8 CSV as the master tables are written: an optional BOM, a header row, RFC-4180 quoting
// (quoted fields may hold commas, line breaks and "" for a quote), CRLF or LF, blank lines
// skipped. A broken quote fails the whole text with "line N: reason" in `error`; rows with a
// different field count than the header are returned as they are, for the loader to judge.
std::optional<CsvTable> ParseCsv(std::string_view text, std::string* error = nullptr);

// Field parsers for table loaders; nullopt lets the loader log the row and skip it.
// Surrounding spaces are ignored; the whole field must be the value.
std::optional<int> ParseInt(std::string_view field);
std::optional<float> ParseFloat(std::string_view field);
// "true"/"false" or "1"/"0", in any case.
std::optional<bool> ParseBool(std::string_view field);
// Integers separated by ';'; an empty field is the empty list.
std::optional<std::vector<int>> ParseIntList(std::string_view field);

}  // namespace eng
