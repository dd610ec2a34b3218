#pragma once
#include <array>

// The stage's stars: earned when the score reaches 30 %, 50 % and 100 % of the stage's star
// border, at most one per update (a turn end), so a score past two thresholds earns the next
// star at the next turn end. The HUD's gauge only shows it.
class StarGauge {
public:
    static constexpr int kStarCount = 3;
    // Shares of starBorder at which the first, second and third star are earned.
    static constexpr std::array<float, kStarCount> kStarThresholds{0.3f, 0.5f, 1.0f};

    int starBorder = 0;
    // Stars earned so far.
    int star = 0;
    // The score's share of the border at the last update (may pass 1; 0 without a border).
    float fill = 0;

    // A new stage: its border, no stars. A border of 0 or less fills nothing (logged once).
    void SetStarGaugeData(int border, int stageID);
    // Takes the score; true when it earned a star.
    bool UpdateStarGauge(int score);

private:
    bool borderLogged_ = false;
};
