/*
 * Turns the ranking service's JSON into plain records and the player's saved progress into the
 * form fields of the post.
 */
#include "home/ranking/RankingMessages.h"

void from_json(const eng::Json& j, ResponseResault& r) { j.at("result").get_to(r.result); }

void from_json(const eng::Json& j, ResnponseGetRankingData& r) {
    j.at("id").get_to(r.id);
    j.at("user_id").get_to(r.user_id);
    j.at("name").get_to(r.name);
    j.at("clear_stage_level").get_to(r.clear_stage_level);
    j.at("clear_star_count").get_to(r.clear_star_count);
    j.at("ending_count").get_to(r.ending_count);
    j.at("created_at").get_to(r.created_at);
    j.at("updated_at").get_to(r.updated_at);
}

// Each array element goes through the entry's from_json above, so one bad entry fails the whole
// list.
void from_json(const eng::Json& j, ResnponseGetRanking& r) { j.at("rankings").get_to(r.rankings); }

// The keys are the same ones an entry is read with.
HttpService::RequestParams RankingSetFields(const UserDataBank& record) {
    return {
        {"name", record.userName},
        {"clear_stage_level", std::to_string(record.clearStage)},
        {"clear_star_count", std::to_string(record.totalClearStar)},
        {"ending_count", std::to_string(record.endingCount)},
    };
}
