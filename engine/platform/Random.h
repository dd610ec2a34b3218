#pragma once
#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// A fresh random 128-bit value, shown as a version-4 identifier.
struct RandomKey {
    uint64_t high = 0;
    uint64_t low = 0;
    auto operator<=>(const RandomKey&) const = default;
    // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hex.
    std::string ToString() const;
};

// xoshiro256** seeded through splitmix64: small, fast, and the same sequence on every platform
// and standard library for a given seed (replays and tests depend on that).
class GameRandom {
public:
    explicit GameRandom(uint64_t seed = 0) { Seed(seed); }

    // 0 draws a seed from the system; seed() tells which one was used (to replay the run).
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t NextU64();
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [a, b).
    float RangeFloat(float a, float b);
    // Uniform in [0, 1).
    float Value();
    RandomKey NewKey();

    // Gives every element a fresh key and sorts by it: the game's way to put candidates in random
    // order, so the draws match one key per element in element order.
    template <typename T>
    void ShuffleByKeys(std::vector<T>& items) {
        std::vector<std::pair<RandomKey, size_t>> keyed;
        keyed.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) keyed.emplace_back(NewKey(), i);
        std::sort(keyed.begin(), keyed.end());
        std::vector<T> sorted;
        sorted.reserve(items.size());
        for (auto& [key, index] : keyed) sorted.push_back(std::move(items[index]));
        items = std::move(sorted);
    }

private:
    uint64_t seed_ = 0;
    uint64_t state_[4] = {};
};

// Game rules (spawns, shuffles, picks) draw from this one; the app seeds it from the "seed" setting.
GameRandom& GameRng();
// Pictures, particles and other looks draw from this one, so they never shift a replay.
GameRandom& CosmeticRng();

}  // namespace eng
