#pragma once
#include <string>
#include <vector>

#include "foundation/save/UserDataBank.h"
#include "foundation/support/HttpService.h"
#include "platform/Json.h"

// The ranking web service's messages. Replies are read strictly: a member missing or of another
// type makes the reply a failure, never a record of defaults.

// The path of the one request the game sends: the player's progress.
inline constexpr const char* kRankingSetPath = "api/ranking/set";

// The reply to that post.
struct ResponseResault {
    bool result = false;
};

// One entry of a ranking list.
struct ResnponseGetRankingData {
    int id = 0;
    std::string user_id;
    std::string name;
    int clear_stage_level = 0;
    int clear_star_count = 0;
    int ending_count = 0;
    std::string created_at;
    std::string updated_at;
};

// A ranking list reply; no request of the game asks for one yet.
struct ResnponseGetRanking {
    std::vector<ResnponseGetRankingData> rankings;
};

void from_json(const eng::Json& j, ResponseResault& r);
void from_json(const eng::Json& j, ResnponseGetRankingData& r);
void from_json(const eng::Json& j, ResnponseGetRanking& r);

// The form fields of the post, numbers in decimal: name, clear_stage_level, clear_star_count,
// ending_count.
HttpService::RequestParams RankingSetFields(const UserDataBank& record);
