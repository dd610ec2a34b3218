#pragma once
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "home/ranking/RankingController.h"
#include "ui/Button.h"

// The ranking screen: a world and a daily tab over the two lists, and the way home.
class RankingScene : public SceneBase {
public:
    // The engine's standard yellow marks the chosen tab; the other is white.
    static constexpr eng::Color kTabYellow{1.f, 0.92f, 0.016f, 1.f};
    static constexpr eng::Color kTabWhite{1.f, 1.f, 1.f, 1.f};
    static constexpr double kStartSeconds = 1.0;

    eng::Handle<eng::Button> homeButton;
    eng::Handle<eng::Button> worldButton;
    eng::Handle<eng::Button> dailyButton;
    eng::Handle<RankingController> rankingController;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;

private:
    void TintTabs(bool world);
    static void TintButton(eng::Button* button, eng::Color color);
};

// Registers "RankingScene" (replacing the shell's stand-in) and "RankingRow", a list row.
void RegisterRankingScene();
