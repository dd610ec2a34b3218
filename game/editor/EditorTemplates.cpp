// The stage editor's layout on the portrait canvas: the board on top, the palette under it, the
// cell-state button and the save and load rows at the bottom; the goal-row builder opens over
// the lower half, so the board stays in view while goals are chosen.
#include "editor/EditorTemplates.h"

#include "core/World.h"
#include "editor/EditBlockWindow.h"
#include "editor/EditVicDataController.h"
#include "editor/PuzzleEditScene.h"
#include "foundation/ui/ShellUi.h"
#include "input/Collider2D.h"
#include "platform/Device.h"
#include "puzzle/board/PuzzleMain.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "ui/LayoutGroup.h"
#include "ui/ScrollRect.h"
#include "ui/Toggle.h"

namespace {

// Canvas units, relative to the canvas centre.
constexpr eng::Vec2 kBoardPos{0, -400};
// PuzzleEditScene::Initialize divides this side by the board's columns and rows to get the cell
// size, so a change here rescales cells, blocks and colliders together.
constexpr float kBoardSide = 900;
// y grows downward. The board's frame ends at -400 + 475 = 75 and the palette's, 446 high, starts
// at 300 - 223 = 77, so neither can grow without moving the other.
constexpr eng::Vec2 kPalettePos{0, 300};
constexpr float kEntrySide = 96;
constexpr float kEntryGap = 8;
// Ten entries of 96 with their gaps of 8 and a margin of 30 make a frame 1070 wide, just inside
// the canvas width of 1080.
constexpr int kPaletteColumns = 10;
constexpr eng::Vec2 kSlotButtonPos{-250, 600};
constexpr float kSaveRowY = 730, kLoadRowY = 860;
constexpr eng::Vec2 kFieldSize{660, 100};
// The field reaches from -510 to 150 and the button from 220 to 520, which leaves 70 between them.
constexpr float kFieldX = -180, kRowButtonX = 370;
constexpr eng::Vec2 kRowButtonSize{300, 110};
// The panel spans 75 to 955, so its top edge meets the lower edge of the board's frame and covers
// no cell.
constexpr eng::Vec2 kBuilderPos{0, 515};
constexpr eng::Vec2 kBuilderSize{1060, 880};
constexpr eng::Vec2 kCandidateSize{940, 104};
const char* const kCheckGlyph = "\xE2\x9C\x93";

// The click action is empty on purpose: the button is handed to a component that adds its own
// listener, as EditVicDataController::Wire does for Update and Close.
eng::Button* Button(eng::World& world, eng::Object* parent, const std::string& name, const std::string& caption,
                    eng::Vec2 pos, eng::Vec2 size) {
    eng::Button* b = ShellUi::TextButton(world, parent, name, caption, pos, size, [] {});
    if (auto* label = b->gameObject().Find("Label")) label->GetComponent<eng::Text>()->fontSize = 38;
    return b;
}

eng::Object* BuildPaletteEntry(eng::World& world, eng::Object* parent) {
    eng::Object* o = world.Instantiate("Puzzle/Block", parent);
    if (!o) return nullptr;
    // Board blocks and palette entries both carry a BlockBase; this tag alone tells HitBlock which
    // one was clicked, and so whether the click chooses or paints.
    o->SetTag(EditBlockWindow::kEntryTag);
    o->transform.size = {kEntrySide, kEntrySide};
    // The entry's own picture: the chosen cell state behind the block, tinted when selected.
    o->AddComponent<eng::Image>()->raycastTarget = false;
    // The ray in HitBlock meets the collider, not the picture, so it gets the full entry size and
    // clicks beside the 80 by 80 picture still count.
    if (auto* collider = o->GetComponent<eng::BoxCollider2D>()) collider->size = {kEntrySide, kEntrySide};
    if (auto* block = o->GetComponent<BlockBase>())
        if (eng::Image* picture = block->blockImage.Get()) picture->gameObject().transform.size = {80, 80};
    // Starts empty. At 30 below the centre and 34 high its box ends at 47, within the entry's half
    // side of 48.
    eng::Text* key = ShellUi::Label(world, o, "Shortcut", "", {0, 30}, {kEntrySide, 34}, 26, ShellUi::kPaper);
    key->bold = true;
    key->outlineColor = ShellUi::kInk;
    return o;
}

// The parts are built here and handed to EditVicDataCase as handles. EditVicDataController::AddRow
// looks for that component in the built object and destroys the object if it is not there.
eng::Object* BuildGoalCandidate(eng::World& world, eng::Object* parent) {
    eng::Image* frame = ShellUi::Framed(world, parent, "GoalCandidate", "UI/toast", {0, 0}, kCandidateSize, 50);
    eng::Object* o = &frame->gameObject();
    auto* row = o->AddComponent<EditVicDataCase>();
    eng::Image* box = ShellUi::Fill(world, o, "Toggle", eng::Color::Rgb(0xffffff), {-410, 0}, {72, 72}, true);
    auto* toggle = box->gameObject().AddComponent<eng::Toggle>();
    eng::Text* check =
        ShellUi::Label(world, &box->gameObject(), "Checkmark", kCheckGlyph, {0, 0}, {72, 72}, 60, ShellUi::kAccent);
    check->bold = true;
    toggle->checkmark = check->gameObject().handle();
    row->toggle = eng::HandleOf(toggle);
    eng::Image* picture = ShellUi::Picture(world, o, "BlockImage", "UI/badge", {-300, 0}, {84, 84});
    picture->preserveAspect = true;
    row->blockImage = eng::HandleOf(picture);
    eng::Text* id = ShellUi::Label(world, o, "IdText", "", {-150, 0}, {180, 80}, 40, ShellUi::kPaper);
    id->bold = true;
    row->idText = eng::HandleOf(id);
    row->inputField = eng::HandleOf(ShellUi::Field(world, o, "Count", "", {90, 0}, {220, 76}, 40));
    row->serachButton = eng::HandleOf(Button(world, o, "SearchButton", "Search", {330, 0}, {220, 86}));
    return o;
}

// The component sits on the root that holds both the dimmed area and the panel, so hiding its
// object hides them together. BuilderShown looks at the same object to decide whether the board
// takes input.
eng::Object* BuildBuilder(eng::World& world, eng::Object* canvas, PuzzleEditScene* editor) {
    eng::Object* root = ShellUi::Node(world, canvas, "EditVicData", {0, 0}, {1080, 1920});
    // Over the palette and the buttons only; the board stays in view.
    ShellUi::Fill(world, root, "Dim", ShellUi::kDim, {0, 507}, {1080, 906}, true);
    eng::Image* panel = ShellUi::Framed(world, root, "Panel", "UI/panel", kBuilderPos, kBuilderSize, 90, true);
    eng::Object* p = &panel->gameObject();
    auto* builder = root->AddComponent<EditVicDataController>();
    ShellUi::Label(world, p, "Title", "Goals", {0, -350}, {800, 80}, 56)->bold = true;

    // The view is 390 high: three rows of 104 with two gaps of 8 take 328, so three show whole and
    // the others are reached by scrolling.
    eng::Object* view = ShellUi::Node(world, p, "Candidates", {0, -115}, {960, 390});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    // Starts with no height; the layout group's fitContentSize is there to make it follow the rows
    // that AddRow builds under it.
    eng::Object* list = ShellUi::Node(world, view, "Root", {0, 0}, {960, 0});
    auto* layout = list->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->fitContentSize = true;
    scroll->content = list->handle();
    builder->root = list->handle();
    // The name must match the one given in RegisterEditorTemplates, or no candidate row can be
    // built.
    builder->rowTemplate = TemplateRef("Editor/GoalCandidate");

    ShellUi::Label(world, p, "StageCaption", "Stage ID", {-330, 140}, {240, 70}, 38)->bold = true;
    builder->inputID = eng::HandleOf(ShellUi::Field(world, p, "InputID", "12", {120, 140}, {600, 90}));
    eng::InputField* result = ShellUi::Field(world, p, "ResaultText", "", {0, 245}, {960, 90}, 30);
    builder->resaultText = eng::HandleOf(result);
    builder->updateButton = eng::HandleOf(Button(world, p, "UpdateButton", "Update", {-310, 350}, {280, 110}));
    // The button's action keeps a handle and looks the field up on each click, so it does nothing
    // once the field is gone.
    eng::Handle<eng::InputField> printed = eng::HandleOf(result);
    // Our text fields cannot select, so the row goes to the clipboard for pasting into the table.
    ShellUi::TextButton(world, p, "CopyButton", "Copy", {0, 350}, {280, 110}, [printed] {
        if (eng::InputField* f = printed.Get()) eng::CurrentDevice().SetClipboard(f->text);
    });
    builder->close = eng::HandleOf(Button(world, p, "CloseButton", "Close", {310, 350}, {280, 110}));
    // Without this link VictoryData can only log an error, and Save would open no builder.
    editor->editVicDataController = eng::HandleOf(builder);
    // Stays hidden until VictoryData shows it; left active, it would keep the board from taking
    // input from the first frame.
    root->SetActive(false);
    return root;
}

eng::Object* BuildEditor(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "PuzzleEditorScene", "UI", 0);
    eng::Object* cameraObj = ShellUi::Node(world, root, "Main Camera", {0, 0}, {});
    cameraObj->SetTag("MainCamera");
    cameraObj->AddComponent<eng::Camera>()->backgroundColor = ShellUi::kInk;

    ShellUi::Picture(world, root, "Background", "Background/bg_shrine", {0, 0}, {1080, 1920});
    ShellUi::Fill(world, root, "Shade", eng::Color::Rgb(0x120e1e, 0.55f), {0, 0}, {1080, 1920});
    eng::Text* title = ShellUi::Label(world, root, "Title", "Stage Editor", {0, -905}, {900, 70}, 46, ShellUi::kPaper);
    title->bold = true;

    ShellUi::Framed(world, root, "BoardFrame", "UI/toast", kBoardPos, {kBoardSide + 50, kBoardSide + 50}, 56);
    eng::Object* board = ShellUi::Node(world, root, "Board", kBoardPos, {kBoardSide, kBoardSide});
    // The order of these three layers is the drawing order: cells lowest, blocks over them, cell
    // states on top. Initialize moves the state pictures from the cells to the last layer.
    eng::Object* slotLayer = world.CreateObject("Slots", board);
    eng::Object* blockLayer = world.CreateObject("Blocks", board);
    eng::Object* stateLayer = world.CreateObject("SlotStates", board);
    // Must sit on the board object itself, as Initialize reads the size of its own object. The
    // parents and templates below have to be set before Start, which builds every cell from them.
    auto* editor = board->AddComponent<PuzzleEditScene>();
    editor->slotParent = slotLayer->handle();
    editor->blockParent = blockLayer->handle();
    editor->slotStateParent = stateLayer->handle();
    editor->blockSlot = TemplateRef("Puzzle/BlockSlot");
    editor->blockTemplate = TemplateRef("Puzzle/Block");

    // Room for four rows of ten, 40 entries. The grid fixes the columns only, so further entries
    // would run out below the frame.
    float rows = 4;
    eng::Vec2 paletteSize{kPaletteColumns * (kEntrySide + kEntryGap) + 30, rows * (kEntrySide + kEntryGap) + 30};
    ShellUi::Framed(world, root, "PaletteFrame", "UI/toast", kPalettePos, paletteSize, 50);
    eng::Object* entries = ShellUi::Node(world, root, "EditBlockRoot", kPalettePos, paletteSize - eng::Vec2{30, 30});
    auto* grid = entries->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {kEntrySide, kEntrySide};
    grid->spacing = {kEntryGap, kEntryGap};
    grid->columns = kPaletteColumns;
    auto* palette = root->AddComponent<EditBlockWindow>();
    palette->none = eng::LoadSprite("Slots/slot_normal_a");
    palette->entryTemplate = TemplateRef("Editor/PaletteEntry");
    palette->EditBlockRoot = entries->handle();
    palette->slotChangeButton =
        eng::HandleOf(Button(world, root, "SlotChangeButton", "Slot : 通常", kSlotButtonPos, {520, 110}));
    // Painting asks the palette for the cell state to set and falls back to -1 without one; the
    // shortcut keys do nothing then.
    editor->editWindow = eng::HandleOf(palette);

    editor->newFileNameText = eng::HandleOf(
        ShellUi::Field(world, root, "NewFileName", "file name (empty: the time)", {kFieldX, kSaveRowY}, kFieldSize));
    eng::Handle<PuzzleEditScene> e = eng::HandleOf(editor);
    ShellUi::TextButton(world, root, "SaveButton", "Save", {kRowButtonX, kSaveRowY}, kRowButtonSize, [e] {
        if (PuzzleEditScene* s = e.Get()) s->Save();
    });
    editor->input =
        eng::HandleOf(ShellUi::Field(world, root, "StageNumber", "stage number", {kFieldX, kLoadRowY}, kFieldSize));
    ShellUi::TextButton(world, root, "LoadButton", "Load", {kRowButtonX, kLoadRowY}, kRowButtonSize, [e] {
        if (PuzzleEditScene* s = e.Get()) s->Load();
    });
    // Comes last so that the builder lies over the palette, the fields and the buttons made before
    // it.
    BuildBuilder(world, root, editor);
    return root;
}

}  // namespace

// Only names and build functions are stored here; nothing is built until a name is asked for, as
// EditorApp::Run does with "PuzzleEditorScene".
void RegisterEditorTemplates() {
    RegisterPuzzleTemplates();
    eng::Templates::Register("PuzzleEditorScene", BuildEditor);
    eng::Templates::Register("Editor/PaletteEntry", BuildPaletteEntry);
    eng::Templates::Register("Editor/GoalCandidate", BuildGoalCandidate);
}
