/*
 * Looks up, by text key, the block ids and weights used to generate blocks. Rows come from a cache
 * filled on first use, and the schema rejects a row whose two lists cannot be paired, so code that
 * receives a row may index both with the same position.
 */
#include "foundation/tables/StageGenerate.h"

#include <algorithm>
#include <optional>

#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<GenerateData>& Schema() {
    static const TableSchema<GenerateData> schema = [] {
        TableSchema<GenerateData> s("CsvData/GenerateData");
        s.String("key", &GenerateData::key)
            .IntList("list", &GenerateData::list)
            .IntList("perList", &GenerateData::perList)
            .Check([](const GenerateData& r) {
                // Runs once both lists are read. Ids "1;2;3" with weights "50;50" give "list has 3
                // ids but perList 2 weights" and the row is skipped. Only the lengths are
                // compared, not the weights' values or their sum.
                if (r.list.size() == r.perList.size()) return std::string();
                return "list has " + std::to_string(r.list.size()) + " ids but perList " +
                       std::to_string(r.perList.size()) + " weights";
            });
        return s;
    }();
    return schema;
}

std::optional<GenerateDataList>& Cache() {
    static std::optional<GenerateDataList> cache;
    return cache;
}

}  // namespace

const GenerateDataList& StageGenerate::Data() {
    if (!Cache()) Cache() = GenerateDataList{Schema().Load()};
    return *Cache();
}

void StageGenerate::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = GenerateDataList{Schema().Parse(csv, fileName)};
}

void StageGenerate::Release() { Cache().reset(); }

const GenerateData* StageGenerate::GetBlockData(const std::string& key) {
    const auto& rows = Data().dataList;
    auto it = std::find_if(rows.begin(), rows.end(), [&key](const GenerateData& r) { return r.key == key; });
    return it == rows.end() ? nullptr : &*it;
}
