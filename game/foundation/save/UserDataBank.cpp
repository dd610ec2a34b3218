/*
 * Converts the player's record to and from JSON, one key per member. The two functions must agree
 * on every key: a member added to only one of them is lost between a save and the next load.
 * Renaming a key leaves the value in existing saves unread.
 */
#include "foundation/save/UserDataBank.h"

#include "foundation/save/RecordJson.h"

void to_json(eng::OrderedJson& j, const UserDataBank& r) {
    // Starting from a new object drops whatever j held before. The ordered type keeps insertion
    // order, so the sequence of these lines is the order in the output.
    j = eng::OrderedJson::object();
    j["gs2UserID"] = r.gs2UserID;
    // Load needs the real text back, so masking is left to UserData::DumpRecord.
    j["gs2Passward"] = r.gs2Passward;
    j["newPlayer"] = r.newPlayer;
    j["agreements"] = r.agreements;
    j["userName"] = r.userName;
    j["clearStage"] = r.clearStage;
    j["endingCount"] = r.endingCount;
    j["clearRewardObtainedID"] = r.clearRewardObtainedID;
    j["clearRewardFrag"] = r.clearRewardFrag;
    j["clearStar"] = r.clearStar;
    j["totalClearStar"] = r.totalClearStar;
    j["clearStarBonusCount"] = r.clearStarBonusCount;
    j["isDailyBonus"] = r.isDailyBonus;
    j["dailyBonusDate"] = r.dailyBonusDate;
    j["muteSE"] = r.muteSE;
    j["muteBGM"] = r.muteBGM;
    j["isVibration"] = r.isVibration;
}

// Members are found by key, so their order in the stored text does not matter.
void from_json(const eng::OrderedJson& j, UserDataBank& r) {
    RecordJson::Read(j, "gs2UserID", r.gs2UserID);
    RecordJson::Read(j, "gs2Passward", r.gs2Passward);
    RecordJson::Read(j, "newPlayer", r.newPlayer);
    RecordJson::Read(j, "agreements", r.agreements);
    RecordJson::Read(j, "userName", r.userName);
    RecordJson::Read(j, "clearStage", r.clearStage);
    RecordJson::Read(j, "endingCount", r.endingCount);
    RecordJson::Read(j, "clearRewardObtainedID", r.clearRewardObtainedID);
    RecordJson::Read(j, "clearRewardFrag", r.clearRewardFrag);
    RecordJson::Read(j, "clearStar", r.clearStar);
    RecordJson::Read(j, "totalClearStar", r.totalClearStar);
    RecordJson::Read(j, "clearStarBonusCount", r.clearStarBonusCount);
    RecordJson::Read(j, "isDailyBonus", r.isDailyBonus);
    RecordJson::Read(j, "dailyBonusDate", r.dailyBonusDate);
    RecordJson::Read(j, "muteSE", r.muteSE);
    RecordJson::Read(j, "muteBGM", r.muteBGM);
    RecordJson::Read(j, "isVibration", r.isVibration);
}
