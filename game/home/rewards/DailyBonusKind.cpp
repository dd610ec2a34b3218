/*
 * Maps reward kinds to item ids, backend reward names and card amounts, and draws random kinds
 * from a range.
 */
#include "home/rewards/DailyBonusKind.h"

#include <algorithm>

#include "platform/Random.h"

namespace BonusKinds {

namespace {

// The wallet word of the items 3..9, in kind order.
const char* ItemWord(DailyBonusKind kind) {
    switch (kind) {
        case DailyBonusKind::Hammer: return "hammer";
        case DailyBonusKind::Magatama: return "magatama";
        case DailyBonusKind::Jyuzu: return "jyuzu";
        case DailyBonusKind::Omamori: return "omamori";
        case DailyBonusKind::HelpRocket: return "kongousyo";
        case DailyBonusKind::HelpBomb: return "bomb";
        case DailyBonusKind::HelpMirror: return "magicStone";
        default: return nullptr;
    }
}

}  // namespace

int ItemID(DailyBonusKind kind) {
    return kind == DailyBonusKind::CoinX25 ? static_cast<int>(DailyBonusKind::Coin) : static_cast<int>(kind);
}

// Life and CoinX25 have no word and end as "". Hammer gives "Reward_hammer1", but HelpRocket gives
// "Reward_kongousyo1": the wallet's word can differ from the enum name.
std::string BoxRewardName(DailyBonusKind kind) {
    if (kind == DailyBonusKind::Coin) return "Reward_coin30";
    if (const char* word = ItemWord(kind)) return std::string("Reward_") + word + "1";
    return "";
}

std::string DailyRewardName(DailyBonusKind kind) {
    // These three must be caught before the fallback: BoxRewardName would turn Coin into
    // "Reward_coin30" and the other two into "".
    switch (kind) {
        case DailyBonusKind::Life: return "Reward_life1";
        case DailyBonusKind::Coin: return "Reward_coin50";
        case DailyBonusKind::CoinX25: return "Reward_coin25";
        default: return BoxRewardName(kind);
    }
}

int DailyAmount(DailyBonusKind kind) {
    switch (kind) {
        case DailyBonusKind::Coin: return 50;
        case DailyBonusKind::CoinX25: return 25;
        default: return 1;
    }
}

std::vector<DailyBonusKind> Shuffled(int first, int last) {
    std::vector<DailyBonusKind> kinds;
    // The bounds are clamped to real kinds: 3 to 12 yields 3 to 10, and a first above last yields
    // an empty list.
    for (int k = std::max(first, kFirst); k <= std::min(last, kLast); ++k)
        kinds.push_back(static_cast<DailyBonusKind>(k));
    eng::GameRng().ShuffleByKeys(kinds);
    return kinds;
}

DailyBonusKind Pick(int first, int last) {
    std::vector<DailyBonusKind> kinds = Shuffled(first, last);
    // An empty range falls back to Coin, so front() is never called on an empty vector.
    return kinds.empty() ? DailyBonusKind::Coin : kinds.front();
}

}  // namespace BonusKinds
