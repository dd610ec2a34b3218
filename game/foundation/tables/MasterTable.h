#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/support/Loggeer.h"
#include "platform/Csv.h"

// Master tables are UTF-8 CSV files under assets/CsvData/. The header row names the columns, so
// their order in the file is free; quoting is RFC 4180 (a field holding a comma, a quote or a
// line break is quoted, and a quote inside it is doubled). Enumerations are integers (goal kinds
// may be named too), bools are true/false (or 1/0), int lists are separated by ';'. A row that
// does not parse is logged with its file and line and skipped; a missing column leaves the whole
// table empty (logged).

// The text of a table's file (resource path without extension), or nullopt (logged).
std::optional<std::string> LoadTableText(const std::string& resourcePath);

// How one row type reads from a table: its columns by header name, and checks across fields.
template <typename Row>
class TableSchema {
public:
    explicit TableSchema(std::string resourcePath) : resourcePath_(std::move(resourcePath)) {}

    const std::string& resourcePath() const { return resourcePath_; }

    TableSchema& Int(std::string column, int Row::*field) {
        return Add(std::move(column), [field](Row& r, std::string_view s) {
            auto v = eng::ParseInt(s);
            if (v) r.*field = *v;
            return v ? std::string() : std::string("is not an integer");
        });
    }
    TableSchema& Float(std::string column, float Row::*field) {
        return Add(std::move(column), [field](Row& r, std::string_view s) {
            auto v = eng::ParseFloat(s);
            if (v) r.*field = *v;
            return v ? std::string() : std::string("is not a number");
        });
    }
    TableSchema& Bool(std::string column, bool Row::*field) {
        return Add(std::move(column), [field](Row& r, std::string_view s) {
            auto v = eng::ParseBool(s);
            if (v) r.*field = *v;
            return v ? std::string() : std::string("is not true or false");
        });
    }
    TableSchema& String(std::string column, std::string Row::*field) {
        return Add(std::move(column), [field](Row& r, std::string_view s) {
            r.*field = std::string(s);
            return std::string();
        });
    }
    TableSchema& IntList(std::string column, std::vector<int> Row::*field) {
        return Add(std::move(column), [field](Row& r, std::string_view s) {
            auto v = eng::ParseIntList(s);
            if (v) r.*field = std::move(*v);
            return v ? std::string() : std::string("is not a list of integers separated by ';'");
        });
    }
    // Values 0 .. count-1 only: the game switches on them.
    template <typename E>
    TableSchema& Enum(std::string column, E Row::*field, int count) {
        return Add(std::move(column), [field, count](Row& r, std::string_view s) {
            auto v = eng::ParseInt(s);
            if (!v || *v < 0 || *v >= count) return "is not a value from 0 to " + std::to_string(count - 1);
            r.*field = static_cast<E>(*v);
            return std::string();
        });
    }
    // The same values, or their names (names[v] names value v), as the stage editor prints them.
    template <typename E>
    TableSchema& NamedEnum(std::string column, E Row::*field, std::vector<std::string> names) {
        return Add(std::move(column), [field, names = std::move(names)](Row& r, std::string_view s) {
            for (size_t v = 0; v < names.size(); ++v)
                if (s == names[v]) {
                    r.*field = static_cast<E>(v);
                    return std::string();
                }
            auto v = eng::ParseInt(s);
            if (!v || *v < 0 || *v >= static_cast<int>(names.size()))
                return "is not a value from 0 to " + std::to_string(names.size() - 1) + " or one of their names";
            r.*field = static_cast<E>(*v);
            return std::string();
        });
    }
    // A check across fields; it returns why the row is wrong, or "" when it is fine.
    TableSchema& Check(std::function<std::string(const Row&)> check) {
        checks_.push_back(std::move(check));
        return *this;
    }

    // Rows in file order; `fileName` names the source in the log lines.
    std::vector<Row> Parse(std::string_view text, const std::string& fileName) const {
        std::string error;
        auto table = eng::ParseCsv(text, &error);
        if (!table) {
            Loggeer::ErrorLog(fileName + ": " + error + "; table left empty");
            return {};
        }
        std::vector<int> index;
        std::string missing;
        for (const Column& c : columns_) {
            index.push_back(table->ColumnIndex(c.name));
            if (index.back() < 0) missing += (missing.empty() ? "" : ", ") + c.name;
        }
        if (!missing.empty()) {
            Loggeer::ErrorLog(fileName + ": missing column(s) " + missing + "; table left empty");
            return {};
        }
        std::vector<Row> rows;
        rows.reserve(table->rows.size());
        for (const eng::CsvRow& csvRow : table->rows) {
            std::string where = fileName + ":" + std::to_string(csvRow.line) + ": ";
            if (csvRow.fields.size() != table->header.size()) {
                Loggeer::ErrorLog(where + std::to_string(csvRow.fields.size()) + " fields where the header has " +
                                  std::to_string(table->header.size()) + "; row skipped");
                continue;
            }
            Row row{};
            std::string why;
            for (size_t i = 0; i < columns_.size() && why.empty(); ++i) {
                const std::string& field = csvRow.fields[static_cast<size_t>(index[i])];
                if (std::string bad = columns_[i].read(row, field); !bad.empty())
                    why = columns_[i].name + " \"" + field + "\" " + bad;
            }
            for (size_t i = 0; i < checks_.size() && why.empty(); ++i) why = checks_[i](row);
            if (!why.empty()) {
                Loggeer::ErrorLog(where + why + "; row skipped");
                continue;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // The shipped file; empty (logged) when it is missing.
    std::vector<Row> Load() const {
        auto text = LoadTableText(resourcePath_);
        if (!text) return {};
        return Parse(*text, resourcePath_ + ".csv");
    }

private:
    struct Column {
        std::string name;
        std::function<std::string(Row&, std::string_view)> read;
    };
    TableSchema& Add(std::string column, std::function<std::string(Row&, std::string_view)> read) {
        columns_.push_back({std::move(column), std::move(read)});
        return *this;
    }

    std::string resourcePath_;
    std::vector<Column> columns_;
    std::vector<std::function<std::string(const Row&)>> checks_;
};
