/*
 * Builds the story screen's object tree and links its parts through handles. The scene gets the
 * player and the buttons; the player gets the background, character slots, effect controller,
 * title card and text labels. Stage pictures are sprite renderers under the root canvas, while
 * text and buttons go on a second canvas on the UI layer. BuildStage has to run first, because it
 * creates the player that the title and text window builders fill in.
 */
#include <string>

#include "core/World.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ShellUi.h"
#include "render/SpriteRenderer.h"
#include "story/player/ADVScene.h"
#include "story/stage/ADVEffectController.h"
#include "ui/CanvasGroup.h"

namespace {

// Sorting order of the background on the stage (Default layer; characters at 0, effects above
// them); the text window, buttons and the title card are on a canvas of the UI layer over all.
constexpr int kBackgroundOrder = -100;
// Where the slots stand, from the screen centre: feet just behind the top of the text window.
constexpr eng::Vec2 kSlotsPos{0, 215};
constexpr eng::Color kNameColor = eng::Color::Rgb(0xfff8ec);
constexpr eng::Color kTitleOutline = eng::Color::Rgb(0x2b1a3a, 0.9f);

eng::SpriteRenderer* AddDrawer(eng::Object* o, int order) {
    auto* r = o->AddComponent<eng::SpriteRenderer>();
    r->sortingOrder = order;
    return r;
}

void BuildStage(eng::World& world, eng::Object* root, ADVScene* scene) {
    eng::Object* stage = ShellUi::Node(world, root, "Stage", {0, 0}, {eng::kCanvasWidth, eng::kCanvasHeight});
    auto* player = stage->AddComponent<ADVController>();
    scene->ADVC = eng::HandleOf(player);

    eng::Object* bgObj = world.CreateObject("BackGround", stage);
    auto* bg = bgObj->AddComponent<ADVBackGround>();
    bg->spriteRenderer = eng::HandleOf(AddDrawer(bgObj, kBackgroundOrder));
    player->backGround = eng::HandleOf(bg);

    eng::Object* slots = ShellUi::Node(world, stage, "Characters", kSlotsPos, {});
    // The count has to match the player's characters array, since a fourth pass would write past
    // its end. It also equals ADVLine::kSlots, the range a script's slot number is checked
    // against.
    for (int i = 0; i < 3; ++i) {
        eng::Object* slot = world.CreateObject("Chara" + std::to_string(i), slots);
        auto* chara = slot->AddComponent<ADVCharacter>();
        chara->spriteRenderer = eng::HandleOf(AddDrawer(slot, 0));
        eng::Object* face = world.CreateObject("Face", slot);
        chara->faceSpriteRenderer = eng::HandleOf(AddDrawer(face, 0));
        // Init comes after both drawers are assigned, and the slot is hidden only after that.
        chara->Init();
        slot->SetActive(false);
        player->characters[static_cast<size_t>(i)] = eng::HandleOf(chara);
    }

    eng::Object* effectRoot = ShellUi::Node(world, stage, "Effects", {0, 0}, {});
    auto* effects = stage->AddComponent<ADVEffectController>();
    effects->root = effectRoot->handle();
    player->effectController = eng::HandleOf(effects);
}

void BuildTitle(eng::World& world, eng::Object* ui, ADVController* player) {
    eng::Object* holder = ShellUi::Node(world, ui, "TitleCard", {0, -260}, {1000, 320});
    // The component sits on the holder, which is left active, while the card below it is what
    // starts switched off and transparent.
    auto* title = holder->AddComponent<ADVTitle>();
    eng::Object* card = ShellUi::Node(world, holder, "Card", {0, 0}, {1000, 320});
    auto* group = card->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    // The card lies over the screen, so taps are let through to what is beneath it.
    group->blocksRaycasts = false;
    ShellUi::Picture(world, card, "Banner", "ADVImage/title_card", {0, 0}, {1000, 320});
    eng::Text* text = ShellUi::Label(world, card, "Text", "", {0, 6}, {820, 150}, 64, kNameColor);
    text->bold = true;
    text->outlineColor = kTitleOutline;
    text->outlineWidth = 5;
    card->SetActive(false);
    title->text = eng::HandleOf(text);
    title->canvasGroup = eng::HandleOf(group);
    player->title = eng::HandleOf(title);
}

// The player reaches the window and the name box as the parents of their labels, so each label has
// to stay a direct child of its frame. With a node in between, the player would act on that node
// instead.
void BuildTextWindow(eng::World& world, eng::Object* ui, ADVController* player) {
    eng::Image* window = ShellUi::Framed(world, ui, "TextWindow", "UI/panel", {0, 690}, {1020, 380}, 90);
    eng::Object* w = &window->gameObject();
    eng::Text* line = ShellUi::Label(world, w, "Text", "", {0, 28}, {880, 250}, 46);
    line->align = eng::Text::Align::Left;
    line->valign = eng::Text::VAlign::Top;
    line->lineSpacing = 1.1f;
    player->text = eng::HandleOf(line);
    eng::Image* mark = ShellUi::Picture(world, w, "TextMark", "ADVImage/text_mark", {392, 118}, {48, 48});
    mark->gameObject().SetActive(false);
    player->TextMark = mark->gameObject().handle();

    // The plate overlaps the window's edge: their centres are 690 - 486 = 204 apart in y, while
    // half of both heights makes 190 + 48 = 238, which leaves 34 shared.
    eng::Image* plate = ShellUi::Framed(world, ui, "NameBox", "ADVImage/name_plate", {-290, 486}, {380, 96}, 40);
    eng::Text* name = ShellUi::Label(world, &plate->gameObject(), "NameText", "", {0, -2}, {330, 76}, 44, kNameColor);
    name->bold = true;
    plate->gameObject().SetActive(false);
    player->nameText = eng::HandleOf(name);
}

void BuildButtons(eng::World& world, eng::Object* ui, ADVScene* scene) {
    // The callback is empty because ADVScene::SceneStart adds the real listener, once, through the
    // skipButton handle set below.
    eng::Button* skip =
        ShellUi::TextButton(world, ui, "SkipButton", Localize::GetText("ADV_SKIP"), {380, -850}, {250, 100}, [] {});
    // The label is looked up by name; if no child is called Label, the text keeps the size it was
    // built with.
    if (eng::Object* label = skip->gameObject().Find("Label")) label->GetComponent<eng::Text>()->fontSize = 40;
    skip->gameObject().AddComponent<ButtonPushAnimation>();
    scene->skipButton = eng::HandleOf(skip);

    eng::Image* gear = ShellUi::Picture(world, ui, "SettingButton", "ADVImage/setting", {-450, -850}, {100, 100}, true);
    auto* setting = gear->gameObject().AddComponent<eng::Button>();
    gear->gameObject().AddComponent<ButtonPushAnimation>();
    scene->settingButton = eng::HandleOf(setting);
}

eng::Object* BuildADVScene(eng::World& world, eng::Object* parent) {
    eng::Object* root = ShellUi::CanvasRoot(world, parent, "ADVScene", "Default", 0);
    auto* scene = root->AddComponent<ADVScene>();
    scene->MainCanvas = eng::HandleOf(root->GetComponent<eng::Canvas>());
    BuildStage(world, root, scene);

    eng::Object* ui = ShellUi::CanvasRoot(world, root, "StoryUI", "UI", 0);
    ADVController* player = scene->ADVC.Get();
    BuildTitle(world, ui, player);
    BuildTextWindow(world, ui, player);
    BuildButtons(world, ui, scene);
    return root;
}

}  // namespace

void RegisterADVScene() {
    eng::Templates::Register("ADVScene", BuildADVScene);
    RegisterADVEffects();
}
