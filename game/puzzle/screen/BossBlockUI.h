#pragma once
#include <array>
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/World.h"
#include "ui/Image.h"
#include "ui/Text.h"

// A boss's hit-point badge: the number over a disc whose colours run from the second code of
// each pair (no hit points) to the first (full).
class BossBlockUI : public eng::Component {
public:
    static constexpr const char* kTemplateName = "UI/bossBlockHP";

    eng::Handle<eng::Text> hpText;
    // The outline is drawn by the text itself (its outline colour).
    eng::Handle<eng::Text> outline;
    eng::Handle<eng::Image> image;
    std::array<std::string, 2> textColorcode{"#DDDDDD", "#FF6666"};
    std::array<std::string, 2> outlineColorcode{"#000000", "#770000"};
    std::array<std::string, 2> imageColorcode{"#0028FF", "#FF0034"};
    int hpMax = 0;
    int hp = 0;

    void UpdateUI();
    void SetHP(int _hp);
    void SetHP(int _hp, int _hpMax);
    // An HTML colour code ("#RRGGBB" or "#RRGGBBAA"); black when it cannot be read.
    static eng::Color GetColor(const std::string& c);
};

// Builds the badge (disc, number, its BossBlockUI) under `parent`.
eng::Object* BuildBossBlockHP(eng::World& world, eng::Object* parent);
// Registers "UI/bossBlockHP" unless it is there already.
void RegisterBossBlockHP();
