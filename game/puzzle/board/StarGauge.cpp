/*
 * Turns the score into a share of the star border and hands out stars one call at a time.
 * SetStarGaugeData has to run first for each stage, as it resets the stars and the log flag.
 */
#include "puzzle/board/StarGauge.h"

#include <string>

#include "foundation/support/Loggeer.h"

void StarGauge::SetStarGaugeData(int border, int stageID) {
    starBorder = border;
    star = 0;
    fill = 0;
    borderLogged_ = false;
    if (starBorder <= 0) {
        Loggeer::ErrorLog("StarGauge: stage " + std::to_string(stageID) + " has a star border of " +
                          std::to_string(starBorder) + "; the star gauge stays empty");
        borderLogged_ = true;
    }
}

bool StarGauge::UpdateStarGauge(int score) {
    // A border of 0 or less would divide by zero: no fill and no stars.
    if (starBorder <= 0) {
        if (!borderLogged_)
            Loggeer::ErrorLog("StarGauge: a star border of " + std::to_string(starBorder) + " fills no gauge");
        borderLogged_ = true;
        return false;
    }
    fill = static_cast<float>(score) / static_cast<float>(starBorder);
    // With a border of 1000 and a score of 600, two calls earn two stars and a third earns none.
    // The count test comes first to keep the index inside the table.
    if (star < kStarCount && fill >= kStarThresholds[static_cast<size_t>(star)]) {
        ++star;
        return true;
    }
    return false;
}
