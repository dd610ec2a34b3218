#pragma once
#include <string>

#include "platform/Json.h"

// The player's saved record, stored under "UserDataSave". Its JSON lists the members in this
// order. A freshly constructed record is all false, 0 and empty (what a stored record missing a
// member falls back to); UserData::NewUserData gives a new player's values.
struct UserDataBank {
    std::string gs2UserID;
    std::string gs2Passward;
    bool newPlayer = false;
    bool agreements = false;
    std::string userName;
    int clearStage = 0;
    int endingCount = 0;
    int clearRewardObtainedID = 0;
    bool clearRewardFrag = false;
    int clearStar = 0;
    int totalClearStar = 0;
    int clearStarBonusCount = 0;
    bool isDailyBonus = false;
    // The UTC time of the last daily-bonus claim as text (see DateText).
    std::string dailyBonusDate;
    bool muteSE = false;
    bool muteBGM = false;
    bool isVibration = false;

    bool operator==(const UserDataBank&) const = default;
};

void to_json(eng::OrderedJson& j, const UserDataBank& r);
void from_json(const eng::OrderedJson& j, UserDataBank& r);
