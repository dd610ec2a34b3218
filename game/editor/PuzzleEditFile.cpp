// Saving the board as a stage board file and loading one back.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/Log.h"
#include "core/World.h"
#include "editor/PuzzleEditScene.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/Stage.h"
#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Files.h"
#include "platform/Resources.h"

namespace {

constexpr std::string_view kExtension = ".txt";

bool EndsWith(std::string_view s, std::string_view end) {
    // The size test has to come first: for a shorter s the subtraction would wrap round and substr
    // would throw.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Letters, digits, space, "_", "-" and "."; no leading dot and no "..", so a name never leaves
// the folder or hides there.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        // isalnum is undefined for negative values, which a char outside ASCII has where char is
        // signed.
        auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != ' ' && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

// The UTC time as month/day/year hours:minutes:seconds, "/" and ":" made "-".
std::string TimeName(eng::UtcTime now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900, so 2 and 124 are printed as 03 and 2024.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d-%02d-%02d", utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

}  // namespace

std::optional<std::string> PuzzleEditScene::SaveFileName(const std::string& typed) {
    std::string name = typed.empty() ? TimeName(eng::CurrentClock().Now()) : typed;
    // Added before the check, so the name is tested as it will be written: "a" and "a.txt" both
    // give "a.txt", while ".txt" alone is refused for its leading dot.
    if (!EndsWith(name, kExtension)) name += kExtension;
    if (!IsPlainName(name)) {
        eng::Log::Error("Save: \"" + typed +
                        "\" is not a plain file name (letters, digits, space, _ - .); nothing saved");
        return std::nullopt;
    }
    return name;
}

// One line per cell, column by column with y running fastest, W * H lines in all. Block 5 with
// cell state -1 at column 2, row 3 gives "2,3,5,-1"; a cell without a block has -1 as its block.
std::vector<std::string> PuzzleEditScene::BoardLines(const StageGrid& grid) {
    std::vector<std::string> lines;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const StageCell& c = grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
            lines.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(c.blockID) + "," +
                            std::to_string(c.slotID) + "\n");
        }
    return lines;
}

void PuzzleEditScene::Save() {
    if (IsSaving()) {
        eng::Log::Warning("Save: a save is still being written; this one is ignored");
    } else if (std::optional<std::string> name = SaveFileName(newFileNameText ? newFileNameText->text : "")) {
        // The routine works on a snapshot, so painting during the frames of the save does not mix
        // into the file.
        saving_ = StartRoutine(SavePuzzleData(Snapshot(), *name));
    }
    // Runs in every case, even after a refused name or an ignored save, because the goals are
    // counted from the board and not from the file.
    VictoryData();
}

// Both arguments are taken by value because the routine goes on after Save has returned;
// references to Save's temporaries would be dead by the second line.
eng::Routine PuzzleEditScene::SavePuzzleData(StageGrid grid, std::string fileName) {
    // A line a frame, as the editor always wrote; the file itself is written whole at the end,
    // so a quit meanwhile leaves the old file as it was.
    std::string text;
    for (const std::string& line : BoardLines(grid)) {
        text += line;
        co_await eng::NextFrame();
    }
    std::string relative = Config::STAGE_DATA_PATH + fileName;
    if (!eng::Files::WriteAtomic(saveFolder / relative, text)) {
        eng::Log::Error("Save: " + relative + " could not be written in " + saveFolder.string());
        co_return;
    }
    eng::Log::Info("Save : " + relative);
}

void PuzzleEditScene::Load() {
    std::optional<StageGrid> grid = LoadStageData();
    // Nothing has been changed up to here, so a failed load leaves the board as it was.
    if (!grid) return;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            BlockSlot* cell = SlotAt(x, y);
            if (!cell) continue;
            // Set before the checks that skip a cell, so the top row is marked whatever the file
            // holds for it.
            if (y == H - 1) cell->isBlockCreate = true;
            const StageCell& c = (*grid)[static_cast<size_t>(x)][static_cast<size_t>(y)];
            // The file is laid over the board without clearing it: where it names no block, the
            // present block and cell state stay.
            if (c.blockID <= 0) continue;
            if (!Block::GetBlockData(c.blockID)) {
                eng::Log::Error("Load: cell " + std::to_string(x) + "," + std::to_string(y) + " names block " +
                                std::to_string(c.blockID) + ", which has no row; the cell is left as it was");
                continue;
            }
            // The state is set after the block, and only if the block could be built.
            if (CreateBlockInSlot(c.blockID, x, y)) cell->SetSlotData(c.slotID);
        }
}

std::optional<StageGrid> PuzzleEditScene::LoadStageData() {
    std::string typed = input ? input->text : "";
    // An empty field means stage 1, while text that is not a number loads nothing.
    int n = 1;
    if (!typed.empty()) {
        std::optional<int> number = eng::ParseInt(typed);
        if (!number) {
            eng::Log::Warning("Load: \"" + typed + "\" is not a stage number; nothing loaded");
            return std::nullopt;
        }
        n = *number;
    }
    // The file named by the number, as saved by hand; else the stage's own board file.
    std::string path = Config::STAGE_DATA_PATH + std::to_string(n);
    if (!eng::ResolveResource(path)) {
        const StageData* row = Stage::GetData(n);
        std::string own = row ? Config::STAGE_DATA_PATH + row->puzzleDataFile : "";
        // The name comes from the stage table, so it is checked before it is looked up. A missing
        // row, a refused path and an absent file all give an empty path, which ends in the message
        // below.
        path = row && eng::IsSafeResourcePath(own) && eng::ResolveResource(own) ? own : "";
    }
    std::optional<std::string> text = path.empty() ? std::nullopt : eng::LoadText(path);
    if (!text) {
        eng::Log::Info("そんなもの無いよ " + std::to_string(n));
        return std::nullopt;
    }
    return StageBoardFile::Parse(*text, path);
}
