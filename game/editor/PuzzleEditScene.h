#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/Config.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "foundation/support/TemplateRef.h"
#include "foundation/tables/TableEnums.h"
#include "input/KeyCode.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/StageBoardFile.h"
#include "ui/InputField.h"

class EditBlockWindow;
class EditVicDataController;

// The stage editor: a 9 x 9 board of the game's own cells and blocks, filled at the start with
// plain colours that form no match, painted with the palette's block and cell state by mouse,
// saved as a stage board file and loaded back. Saving also opens the goal-row builder.
//
// Cells are (x, y), x from the left, y from the bottom; board-local positions have the board's
// centre as origin and y up, like the puzzle's.
class PuzzleEditScene : public SingletonMonoBehaviour<PuzzleEditScene> {
public:
    // The editor's engine scene: cleared cell states play no effect or sound in it.
    static constexpr const char* kSceneName = BlockSlot::kEditorSceneName;
    static constexpr int W = Config::FIELD_WIDTH;
    static constexpr int H = Config::FIELD_HEIGHT;

    eng::Handle<eng::Object> slotParent;
    eng::Handle<eng::Object> blockParent;
    eng::Handle<eng::Object> slotStateParent;
    TemplateRef blockSlot;
    bool isInitialized = false;
    // [x][y]
    std::array<std::array<eng::Handle<BlockSlot>, H>, W> slots;
    float blockSize = 0;
    eng::Vec2 firstPressPos;
    eng::Handle<BlockBase> selectBlock;
    TemplateRef blockTemplate;
    eng::Handle<EditBlockWindow> editWindow;
    eng::Handle<EditVicDataController> editVicDataController;
    eng::Handle<eng::InputField> newFileNameText;
    bool isSetting = false;
    eng::Handle<eng::InputField> input;
    // Saves go to StageData/ in this folder (the working folder when the editor starts).
    std::filesystem::path saveFolder;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Initialize();
    // Every empty cell gets a plain colour such that no match (a line or a square, by the board's
    // own rules, on a headless board) runs through it; blocks already there stay.
    void PaddingRandumBlock();
    void InputSwap();
    BlockBase* CreateBlock(int id, int x, int y);
    BlockBase* CreateBlock(int id, eng::Vec2 pos);
    // Null off the board.
    BlockBase* CreateBlockInSlot(int id, int x, int y);
    // The blocks the board's own rules find in a match, each once.
    std::vector<BlockBase*> FindMatchAll() const;
    bool CanMatchBlock(const BlockBase* block) const;
    // The shortcut key that went down this frame; Escape for none.
    eng::KeyCode DownKeyCheck() const;
    void VictoryData();
    // Starts a save of the board as it is now (a second save while one runs is ignored) and opens
    // the goal-row builder.
    void Save();
    void Load();
    // The board file named by `input`, or none (logged).
    std::optional<StageGrid> LoadStageData();
    int SearchBlockCount(VictoryTarget target, int id) const;

    BlockSlot* SlotAt(int x, int y) const;
    BlockBase* BlockAt(int x, int y) const;
    // The board as a stage grid: block id or -1, state id or -1.
    StageGrid Snapshot() const;
    bool IsSaving() const { return saving_.IsRunning(); }

    // The file a save writes: the typed name, or the UTC time "MM-dd-yyyy HH-mm-ss", with ".txt";
    // none (logged) for a name that is not a plain file name.
    static std::optional<std::string> SaveFileName(const std::string& typed);
    // A board file's lines: "x,y,blockID,slotID", x outer, y inner, each ending with "\n".
    static std::vector<std::string> BoardLines(const StageGrid& grid);

private:
    eng::Routine SavePuzzleData(StageGrid grid, std::string fileName);
    eng::Vec2 CellLocal(int x, int y) const;
    bool BuilderShown() const;

    eng::RoutineHandle saving_;
};
