#pragma once
#include <string>
#include <vector>

// The reward kinds of the boxes and the daily bonus; each value is also the item id of its
// picture and name, except CoinX25, which shows the coin item.
enum class DailyBonusKind {
    Life = 1,
    Coin = 2,
    Hammer = 3,
    Magatama = 4,
    Jyuzu = 5,
    Omamori = 6,
    HelpRocket = 7,
    HelpBomb = 8,
    HelpMirror = 9,
    CoinX25 = 10,
};

namespace BonusKinds {

constexpr int kFirst = 1;
constexpr int kLast = 10;

// The item whose picture and name stand for the kind.
int ItemID(DailyBonusKind kind);
// The backend reward the boxes grant for a kind (coins as "Reward_coin30"); "" for a kind the
// boxes never grant.
std::string BoxRewardName(DailyBonusKind kind);
// The backend reward a daily card grants for a kind.
std::string DailyRewardName(DailyBonusKind kind);
// The amount a daily card shows for a kind.
int DailyAmount(DailyBonusKind kind);
// The kinds from `first` to `last` in random order (one fresh key each, from the game generator).
std::vector<DailyBonusKind> Shuffled(int first, int last);
// The first of them: every kind of the range equally likely.
DailyBonusKind Pick(int first, int last);

}  // namespace BonusKinds
