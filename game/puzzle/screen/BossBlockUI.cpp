/*
 * Draws and recolours the small hit-point badge of a boss. BuildBossBlockHP creates the disc and
 * the number and hands both to a BossBlockUI; afterwards the two SetHP calls store values and pass
 * through UpdateUI, which rewrites the number, blends the three colour pairs by the share of hit
 * points left, and hides the badge at zero.
 */
#include "puzzle/screen/BossBlockUI.h"

#include <algorithm>
#include <cctype>

#include "puzzle/board/PuzzleLayout.h"
#include "render/Sprite.h"

namespace {

// The badge sits inside the bottom-right corner of its cell, so a neighbouring cell drawn
// later never covers it.
constexpr float kBadgeSize = 58;
constexpr eng::Vec2 kBadgeOffset{(PuzzleLayout::kBlockSize - kBadgeSize) / 2 - 4,
                                 (PuzzleLayout::kBlockSize - kBadgeSize) / 2 - 4};
constexpr int kFontSize = 30;

// Gives -1 for anything but a hex digit. The cast to unsigned char is needed because std::tolower
// is undefined for negative char values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Does not clamp t; UpdateUI keeps it within 0 to 1.
eng::Color Mix(eng::Color none, eng::Color full, float t) {
    return {none.r + (full.r - none.r) * t, none.g + (full.g - none.g) * t, none.b + (full.b - none.b) * t,
            none.a + (full.a - none.a) * t};
}

}  // namespace

// The length test comes first, so the reads below stay inside the string. "#FF6666" gives 1, 0.4,
// 0.4 and keeps the preset alpha of 1; a nine-character code fills the fourth channel too.
eng::Color BossBlockUI::GetColor(const std::string& c) {
    if (c.size() != 7 && c.size() != 9) return eng::Color::Black();
    if (c[0] != '#') return eng::Color::Black();
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i + 1 < c.size(); i += 2, ++k) {
        int hi = HexDigit(c[i]), lo = HexDigit(c[i + 1]);
        if (hi < 0 || lo < 0) return eng::Color::Black();
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

void BossBlockUI::UpdateUI() {
    // 30 of 120 hit points give 0.25, a quarter of the way from the empty colour to the full one.
    // A maximum of zero counts as empty and avoids the division.
    float t = hpMax > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(hpMax), 0.f, 1.f) : 0.f;
    if (eng::Text* text = hpText.Get()) {
        text->text = std::to_string(hp);
        text->color = Mix(GetColor(textColorcode[1]), GetColor(textColorcode[0]), t);
    }
    if (eng::Text* o = outline.Get())
        o->outlineColor = Mix(GetColor(outlineColorcode[1]), GetColor(outlineColorcode[0]), t);
    if (eng::Image* i = image.Get()) i->color = Mix(GetColor(imageColorcode[1]), GetColor(imageColorcode[0]), t);
    // Works both ways: hit points above zero bring a hidden badge back.
    gameObject().SetActive(hp > 0);
}

void BossBlockUI::SetHP(int _hp) {
    hp = _hp;
    UpdateUI();
}

void BossBlockUI::SetHP(int _hp, int _hpMax) {
    // Must be set before the call below, which recolours at once using the maximum.
    hpMax = _hpMax;
    SetHP(_hp);
}

eng::Object* BuildBossBlockHP(eng::World& world, eng::Object* parent) {
    eng::Object* root = world.CreateObject("bossBlockHP", parent);
    root->transform.position = PuzzleLayout::ToTransform({kBadgeOffset.x, -kBadgeOffset.y});
    root->transform.size = {kBadgeSize, kBadgeSize};
    auto* disc = root->AddComponent<eng::Image>();
    disc->sprite = eng::LoadSprite("UI/badge");
    disc->raycastTarget = false;
    eng::Object* label = world.CreateObject("HP", root);
    // Wider than the disc by 20, which gives long numbers room.
    label->transform.size = {kBadgeSize + 20, kBadgeSize};
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = kFontSize;
    text->bold = true;
    text->outlineWidth = 3;
    auto* ui = root->AddComponent<BossBlockUI>();
    ui->hpText = eng::HandleOf(text);
    ui->outline = eng::HandleOf(text);
    ui->image = eng::HandleOf(disc);
    return root;
}

void RegisterBossBlockHP() {
    // Makes repeated calls harmless: the first registration stays.
    if (!eng::Templates::Has(BossBlockUI::kTemplateName))
        eng::Templates::Register(BossBlockUI::kTemplateName, BuildBossBlockHP);
}
