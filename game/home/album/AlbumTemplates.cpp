/*
 * Builds the object trees of the album screen and of a single album cell, and registers both as
 * templates. The builders create the parts and store handles to them in AlbumScene,
 * AlbumController and AlbumCell; row texts, lock state and click actions are put in later by those
 * classes. A part whose handle isn't set here is simply skipped there, so a new part needs both
 * its object and its handle.
 */
#include <string>

#include "core/World.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "home/album/AlbumCell.h"
#include "home/album/AlbumScene.h"
#include "ui/LayoutGroup.h"
#include "ui/ScrollRect.h"

namespace {

constexpr eng::Vec2 kCellSize{960, 250};
constexpr float kCellSpacing = 24;
// With the size below, the list covers y from -690 to 770. It overlaps the header's lowest 20
// units and ends 30 units above the close button, whose top is at 800.
constexpr eng::Vec2 kListPos{0, 40};
constexpr eng::Vec2 kListSize{1000, 1460};
constexpr eng::Color kSummaryColor = eng::Color::Rgb(0x5a4a66);
constexpr eng::Color kBadgeOutline = eng::Color::Rgb(0x7a2336, 0.8f);
constexpr eng::Color kHeaderOutline = eng::Color::Rgb(0x2b1a3a, 0.9f);

// Across the 960-unit cell, the badge covers x from -432 to -292, the texts -270 to 230 and the
// play button 240 to 440. Widening the texts by more than 10 units to the right runs them under
// the button.
eng::Object* BuildCell(eng::World& world, eng::Object* parent) {
    eng::Image* frame = ShellUi::Framed(world, parent, "AlbumCell", "UI/panel", {0, 0}, kCellSize, 90);
    eng::Object* o = &frame->gameObject();
    auto* cell = o->AddComponent<AlbumCell>();

    ShellUi::Picture(world, o, "Badge", "UI/badge", {-362, 0}, {140, 140});
    // Number, title and summary start empty; AlbumController::Initialize writes them from the
    // table row.
    eng::Text* number = ShellUi::Label(world, o, "Number", "", {-362, -2}, {120, 90}, 54, ShellUi::kPaper);
    number->bold = true;
    number->outlineColor = kBadgeOutline;
    cell->number = eng::HandleOf(number);

    eng::Text* title = ShellUi::Label(world, o, "Title", "", {-20, -58}, {500, 70}, 42);
    title->align = eng::Text::Align::Left;
    title->bold = true;
    cell->title = eng::HandleOf(title);
    eng::Text* summary = ShellUi::Label(world, o, "Summary", "", {-20, 30}, {500, 100}, 28, kSummaryColor);
    summary->align = eng::Text::Align::Left;
    // Aligned to the top, so a short summary begins right below the title instead of floating in
    // its box.
    summary->valign = eng::Text::VAlign::Top;
    cell->summary = eng::HandleOf(summary);

    // The empty action is a placeholder: the controller adds the real listener once it knows the
    // row.
    eng::Button* play =
        ShellUi::TextButton(world, o, "PlayButton", Localize::GetText("ALBUM_PLAY"), {340, 0}, {200, 120}, [] {});
    if (eng::Object* label = play->gameObject().Find("Label")) label->GetComponent<eng::Text>()->fontSize = 40;
    play->gameObject().AddComponent<ButtonPushAnimation>();
    cell->playButton = eng::HandleOf(play);

    // Last, so it darkens everything of the cell; the frame's own picture, so the dark keeps to
    // the frame's rounded shape. It takes no taps.
    eng::Image* mask = ShellUi::Framed(world, o, "Mask", "UI/panel", {0, 0}, kCellSize, 90);
    // Clear until SetDisplay decides, so a fresh cell looks unlocked.
    mask->color = eng::Color::Clear();
    cell->mask = eng::HandleOf(mask);
    return o;
}

eng::Object* BuildAlbumScene(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "AlbumScene", "Default", 0);
    auto* scene = root->AddComponent<AlbumScene>();
    // The canvas is looked up on the root itself, where CanvasRoot has to have put it.
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    ShellUi::Picture(world, root, "Background", "Background/bg_sakura", {0, 0}, {1080, 1920});
    ShellUi::Fill(world, root, "Dim", eng::Color::Rgb(0x120e1e, 0.35f), {0, 0}, {1080, 1920});

    eng::Image* banner = ShellUi::Picture(world, root, "Header", "ADVImage/title_card", {0, -800}, {900, 260});
    eng::Text* heading = ShellUi::Label(world, &banner->gameObject(), "Title", Localize::GetText("ALBUM_TITLE"), {0, 4},
                                        {760, 110}, 60, ShellUi::kPaper);
    heading->bold = true;
    heading->outlineColor = kHeaderOutline;
    heading->outlineWidth = 5;

    // The view takes the drags; its cells take the taps.
    eng::Image* view = ShellUi::Fill(world, root, "List", eng::Color::Clear(), kListPos, kListSize, true);
    auto* scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    // The height starts at 0 because the layout group works it out from the cells.
    eng::Object* content = ShellUi::Node(world, &view->gameObject(), "Content", {0, 0}, {kListSize.x, 0});
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = kCellSpacing;
    layout->paddingTop = 12;
    layout->paddingBottom = 12;
    // Five cells need 12 + 5 * 250 + 4 * 24 + 12 = 1370 units and fit the 1460-unit view; a sixth
    // makes it 1644, and the list has to scroll.
    layout->fitContentSize = true;
    scroll->content = content->handle();

    auto* controller = root->AddComponent<AlbumController>();
    // The same object is the scroll content and the parent of the cells; were they different, the
    // cells would not move with the drag.
    controller->root = content->handle();
    scene->albumController = eng::HandleOf(controller);

    // AlbumScene::SceneStart adds the action that leads back home.
    eng::Button* close =
        ShellUi::TextButton(world, root, "CloseButton", Localize::GetText("ALBUM_CLOSE"), {0, 860}, {420, 120}, [] {});
    close->gameObject().AddComponent<ButtonPushAnimation>();
    scene->closeButton = eng::HandleOf(close);
    return root;
}

}  // namespace

// "AlbumCell" must match the name in AlbumController's TemplateRef, or the list finds no cell to
// build.
void RegisterAlbumScene() {
    eng::Templates::Register("AlbumScene", BuildAlbumScene);
    eng::Templates::Register("AlbumCell", BuildCell);
}
