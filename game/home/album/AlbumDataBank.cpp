/*
 * Keeps one parsed copy of the album table for the whole program, read from the resource on first
 * use or put in place from given CSV text. Both ways go through the same schema, so the columns
 * are described once.
 */
#include "home/album/AlbumDataBank.h"

#include <optional>

#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<AlbumData>& Schema() {
    static const TableSchema<AlbumData> schema = [] {
        TableSchema<AlbumData> s(AlbumDataBank::kResourcePath);
        s.String("id", &AlbumData::id)
            .String("titleNameKey", &AlbumData::titleNameKey)
            .String("summaryKey", &AlbumData::summaryKey)
            .String("advFileName", &AlbumData::advFileName)
            .Int("releaseStageLevel", &AlbumData::releaseStageLevel);
        return s;
    }();
    return schema;
}

std::optional<AlbumDataList>& Cache() {
    static std::optional<AlbumDataList> cache;
    return cache;
}

}  // namespace

const AlbumDataList& AlbumDataBank::Data() {
    if (!Cache()) Cache() = AlbumDataList{Schema().Load()};
    return *Cache();
}

// The pointer leads into the cached table, so don't keep it across LoadFromCsv or Release.
const AlbumData* AlbumDataBank::GetData(const std::string& id) {
    for (const AlbumData& row : Data().dataList)
        if (row.id == id) return &row;
    return nullptr;
}

void AlbumDataBank::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = AlbumDataList{Schema().Parse(csv, fileName)};
}

// The next call of Data loads the resource again, even if the rows had come from LoadFromCsv.
void AlbumDataBank::Release() { Cache().reset(); }
