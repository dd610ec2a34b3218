// The HUD's pictures: the top panel with the turns, score and star gauge, the turn warning and
// the hell stage's effects.
#include <string>

#include "foundation/tables/Localize.h"
#include "foundation/ui/ShellUi.h"
#include "puzzle/screen/PuzzleHudMotion.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/PuzzleScreenTemplate.h"
#include "render/Particles.h"
#include "render/Sprite.h"
#include "ui/CanvasGroup.h"

namespace {

constexpr float kPanelBorder = 90;
// The top panel spans the canvas from y 62 to 402, above the board's frame (at 593).
constexpr eng::Vec2 kPanelPos{0, -728};
constexpr eng::Vec2 kPanelSize{1040, 340};
constexpr eng::Vec2 kRibbonPos{0, -898};
// Within the panel.
constexpr eng::Vec2 kBadgePos{-340, 0};
constexpr float kBadgeSize = 206;
// Left of centre, so a six-digit score stays clear of a third goal icon.
constexpr eng::Vec2 kScorePos{40, -40};
constexpr eng::Vec2 kGaugePos{110, 78};
constexpr eng::Vec2 kGaugeSize{620, 66};
constexpr eng::Vec2 kGaugeFillSize{584, 36};
constexpr eng::Vec2 kGoalPos{330, -60};
// The turn warning lies over the top panel right of the turn badge, off the board, so the play
// it warns about stays in view; the badge beside it shows the 10.
constexpr eng::Vec2 kWarningPos{148, -730};
constexpr eng::Vec2 kWarningSize{700, 250};
// The hint of the clear bonus takes the item bar's place (no item can be used then).
constexpr eng::Vec2 kBonusHintPos{0, -464};
constexpr eng::Vec2 kBonusHintSize{720, 150};

constexpr eng::Color kGold = eng::Color::Rgb(0xffd23f);
constexpr eng::Color kGoldOutline = eng::Color::Rgb(0x8a4b00);
constexpr eng::Color kStarUnlit = eng::Color::Rgb(0x4a4160);
constexpr eng::Color kBadgeOutline = eng::Color::Rgb(0x6b1a2b, 0.9f);
constexpr eng::Color kHellRed = eng::Color::Rgb(0x5a0014);
// Thin rings, each a little red: together a smooth rim with no visible edge.
constexpr eng::Color kWarningRed = eng::Color::Rgb(0xff1e3c, 0.022f);
const char* const kStarGlyph = "\xE2\x98\x85";

eng::Text* Outlined(eng::Text* t, eng::Color outline, float width) {
    t->bold = true;
    t->outlineColor = outline;
    t->outlineWidth = width;
    return t;
}

// The middle column of the orange button, stretched: a glossy bar of any length.
eng::SpritePtr GaugeFillSprite() {
    eng::SpritePtr button = eng::LoadSprite("UI/button");
    if (!button) return nullptr;
    return eng::CutSprite(button, {170, 14, 20, 104}, "gauge_fill");
}

void BuildTurns(eng::World& world, eng::Object* panel, PuzzleSceneUI* ui) {
    eng::Image* badge = ShellUi::Picture(world, panel, "TurnBadge", "UI/badge", kBadgePos, {kBadgeSize, kBadgeSize});
    eng::Object* b = &badge->gameObject();
    eng::Text* turns = ShellUi::Label(world, b, "TurnText", "0", {0, -6}, {190, 130}, 104, ShellUi::kPaper);
    ui->turnText = eng::HandleOf(Outlined(turns, kBadgeOutline, 5));
    eng::Image* pill = ShellUi::Framed(world, b, "MovesPill", "UI/toast", {0, 110}, {196, 58}, 28);
    Outlined(ShellUi::Label(world, &pill->gameObject(), "Label", Localize::GetText("PUZZLE_MOVES"), {0, -2}, {180, 50},
                            34, ShellUi::kPaper),
             eng::Color::Clear(), 0);
}

void BuildScore(eng::World& world, eng::Object* panel, PuzzleSceneUI* ui) {
    eng::Object* score = ShellUi::Node(world, panel, "Score", kScorePos, {440, 150});
    ShellUi::Label(world, score, "Caption", Localize::GetText("PUZZLE_SCORE"), {0, -52}, {400, 50}, 38,
                   ShellUi::kAccent)
        ->bold = true;
    eng::Text* value = ShellUi::Label(world, score, "ScoreText", "0", {0, 18}, {440, 100}, 80, ShellUi::kInk);
    ui->scoreText = eng::HandleOf(Outlined(value, eng::Color::Rgb(0xfff8ec), 4));
}

void BuildGauge(eng::World& world, eng::Object* panel, PuzzleSceneUI* ui) {
    eng::Image* trough = ShellUi::Framed(world, panel, "StarGauge", "UI/toast", kGaugePos, kGaugeSize, 56);
    eng::Object* g = &trough->gameObject();
    auto* fill = ShellUi::Node(world, g, "Fill", {0, 0}, kGaugeFillSize)->AddComponent<eng::Image>();
    fill->raycastTarget = false;
    fill->sprite = GaugeFillSprite();
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    ui->starGauge = eng::HandleOf(fill);
    // Each star sits on the gauge at its threshold; the unlit one shows where it will come.
    for (size_t i = 0; i < StarGauge::kStarThresholds.size(); ++i) {
        float x = -kGaugeFillSize.x / 2 + kGaugeFillSize.x * StarGauge::kStarThresholds[i];
        // The last star stays inside the trough's end.
        if (i + 1 == StarGauge::kStarThresholds.size()) x -= 18;
        std::string n = std::to_string(i + 1);
        eng::Object* slot = ShellUi::Node(world, g, "StarSlot" + n, {x, -4}, {96, 96});
        Outlined(ShellUi::Label(world, slot, "Unlit", kStarGlyph, {0, 0}, {96, 96}, 78, kStarUnlit), ShellUi::kPaper,
                 4);
        eng::Text* lit = ShellUi::Label(world, slot, "Star" + n, kStarGlyph, {0, 0}, {96, 96}, 78, kGold);
        Outlined(lit, kGoldOutline, 4);
        lit->gameObject().SetActive(false);
        ui->starImageObj[i] = lit->gameObject().handle();
    }
}

// A soft rim around the screen: nested strips along each edge, each deeper than the last, so
// the colour adds up toward the edge.
void BuildVignette(eng::World& world, eng::Object* parent, eng::Color color, int rings, float ringWidth) {
    const float w = eng::kCanvasWidth, h = eng::kCanvasHeight;
    for (int i = 1; i <= rings; ++i) {
        float d = ringWidth * static_cast<float>(i);
        std::string n = "Ring" + std::to_string(i);
        ShellUi::Fill(world, parent, n + "T", color, {0, -h / 2 + d / 2}, {w, d});
        ShellUi::Fill(world, parent, n + "B", color, {0, h / 2 - d / 2}, {w, d});
        ShellUi::Fill(world, parent, n + "L", color, {-w / 2 + d / 2, 0}, {d, h - 2 * d});
        ShellUi::Fill(world, parent, n + "R", color, {w / 2 - d / 2, 0}, {d, h - 2 * d});
    }
}

struct BannerLook {
    // Localisation keys.
    const char* title;
    const char* subtitle;
    eng::Vec2 pos;
    eng::Vec2 size;
    int titleFont;
    eng::Color titleColor;
    // Two layers of the see-through plate: what lies under it stays out of the way.
    bool solid = false;
};

eng::Object* Banner(eng::World& world, eng::Object* parent, const std::string& name, const BannerLook& look) {
    eng::Object* root = ShellUi::Node(world, parent, name, look.pos, look.size);
    root->AddComponent<eng::CanvasGroup>();
    if (look.solid) ShellUi::Framed(world, root, "Back", "UI/toast", {0, 0}, look.size, 56);
    eng::Image* plate = ShellUi::Framed(world, root, "Plate", "UI/toast", {0, 0}, look.size, 56);
    eng::Object* p = &plate->gameObject();
    const float inner = look.size.x - 60;
    const float titleY = -look.size.y / 2 + 93;
    Outlined(ShellUi::Label(world, p, "Title", Localize::GetText(look.title), {0, titleY}, {inner, 120}, look.titleFont,
                            look.titleColor),
             kGoldOutline, 5);
    ShellUi::Label(world, p, "Subtitle", Localize::GetText(look.subtitle), {0, look.size.y / 2 - 49}, {inner, 50}, 36,
                   ShellUi::kPaper)
        ->bold = true;
    return root;
}

eng::ParticleSystem* Embers(eng::World& world, eng::Object* parent, eng::Vec2 pos) {
    auto* ps = ShellUi::Node(world, parent, "Embers", pos, {0, 0})->AddComponent<eng::ParticleSystem>();
    // The round badge, tinted: glowing sparks rather than squares.
    ps->sprite = eng::LoadSprite("UI/badge");
    ps->loop = true;
    ps->duration = 0.25f;
    ps->burst = 6;
    ps->lifetime = 2.4f;
    ps->speed = 220;
    ps->angle = -90;
    ps->spread = 50;
    ps->radius = 520;
    ps->startSize = 22;
    ps->endSize = 4;
    ps->gravity = -40;
    ps->startColor = eng::Color::Rgb(0xffc080, 0.9f);
    ps->endColor = eng::Color::Rgb(0xb0102a, 0);
    ps->drawInCanvasOrder = true;
    return ps;
}

}  // namespace

void BuildPuzzleHud(eng::World& world, eng::Object* canvas, PuzzleSceneUI* ui) {
    eng::Image* panel = ShellUi::Framed(world, canvas, "TopPanel", "UI/panel", kPanelPos, kPanelSize, kPanelBorder);
    eng::Object* p = &panel->gameObject();
    BuildTurns(world, p, ui);
    BuildScore(world, p, ui);
    BuildGauge(world, p, ui);
    // The goals show here; flying blocks head for it.
    ui->victoryTransform = ShellUi::Node(world, p, "VictoryTarget", kGoalPos, {240, 160})->handle();

    eng::Image* ribbon = ShellUi::Framed(world, canvas, "StageRibbon", "UI/button", kRibbonPos, {400, 96}, 48);
    eng::Text* stage = ShellUi::Label(world, &ribbon->gameObject(), "StageText", Localize::Format("LEVEL_NUMBER", "1"),
                                      {0, -4}, {360, 70}, 48, ShellUi::kPaper);
    ui->stageText = eng::HandleOf(Outlined(stage, eng::Color::Rgb(0x7a2336, 0.8f), 3));
}

void BuildHellEffect(eng::World& world, eng::Object* parent, PuzzleSceneUI* ui) {
    // Over the background and under the board: a dark red wash with a deeper rim, and embers
    // rising from below, for the whole stage.
    eng::Object* hell = ShellUi::Node(world, parent, "HellEffect", {0, 0}, {1080, 1920});
    ShellUi::Fill(world, hell, "Wash", eng::Color{kHellRed.r, kHellRed.g, kHellRed.b, 0.38f}, {0, 0}, {1080, 1920});
    BuildVignette(world, hell, eng::Color{kHellRed.r, kHellRed.g, kHellRed.b, 0.05f}, 30, 8);
    Embers(world, hell, {0, 1000});
    hell->SetActive(false);
    ui->hellEffectObj = hell->handle();
}

void BuildPuzzleEffects(eng::World& world, eng::Object* canvas, PuzzleSceneUI* ui) {
    // The turn warning: a breathing red rim, and a banner beside the turns for a few seconds.
    eng::Object* tint = ShellUi::Node(world, canvas, "TurnWarningTint", {0, 0}, {1080, 1920});
    tint->AddComponent<eng::CanvasGroup>();
    tint->AddComponent<AlphaPulse>();
    BuildVignette(world, tint, kWarningRed, 20, 6);
    tint->SetActive(false);
    ui->turnStirUpScreenObj = tint->handle();

    const BannerLook warning{"TURN_WARNING_TITLE", "TURN_WARNING_LINE", kWarningPos, kWarningSize, 76, kGold, true};
    eng::Object* banner = Banner(world, canvas, "TurnWarningBanner", warning);
    banner->SetActive(false);
    ui->turnStirUpObj = banner->handle();

    // Over the top panel, not the board: play has begun while it shows.
    const BannerLook hellLook{"HELL_START_TITLE",       "HELL_START_LINE", kPanelPos, {940, 230}, 92,
                              eng::Color::Rgb(0xff5a4a)};
    eng::Object* hellStart = Banner(world, canvas, "HellStartEffect", hellLook);
    auto* hide = hellStart->AddComponent<HideAfter>();
    hide->seconds = 3;
    Embers(world, hellStart, {0, 120})->radius = 420;
    hellStart->SetActive(false);
    ui->hellStartEffectObj = hellStart->handle();

    // While the clear bonus runs: holding anywhere speeds it up, and this says so.
    eng::Object* hint = ShellUi::Node(world, canvas, "ClearBonusHint", kBonusHintPos, kBonusHintSize);
    hint->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    hint->AddComponent<AlphaPulse>()->low = 0.7f;
    // Two layers of the see-through plate: the item bar under it stays out of the way.
    ShellUi::Framed(world, hint, "Back", "UI/toast", {0, 0}, kBonusHintSize, 56);
    ShellUi::Framed(world, hint, "Plate", "UI/toast", {0, 0}, kBonusHintSize, 56);
    Outlined(ShellUi::Label(world, hint, "Text", Localize::GetText("CLEAR_BONUS_HINT"), {0, -4},
                            {kBonusHintSize.x - 60, 90}, 56, kGold),
             kGoldOutline, 4);
    hint->SetActive(false);
    ui->clearBonusHint = hint->handle();
}
