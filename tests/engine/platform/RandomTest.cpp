/*
 * Pins down the seeded generator: equal seeds give equal draws, ranges are half-open and keys have
 * the version 4 form. Several tests run two generators from one seed, so that one predicts what
 * the other did. This works only while both make the same draws in the same order, since an extra
 * draw on one side shifts everything after it.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <regex>
#include <set>

namespace eng {
namespace {

std::vector<uint64_t> Draws(GameRandom& rng, int n) {
    std::vector<uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(rng.NextU64());
    return out;
}

TEST(Engine_Random, SeedFixesTheSequence) {
    GameRandom a(42), b(42), c(43);
    auto first = Draws(a, 8);
    EXPECT_EQ(first, Draws(b, 8));
    EXPECT_NE(first, Draws(c, 8));
    a.Seed(42);
    EXPECT_EQ(Draws(a, 8), first);

    // Replays recorded with earlier builds depend on these exact values.
    GameRandom pinned(1);
    EXPECT_EQ(pinned.NextU64(), 0xb3f2af6d0fc710c5ull);
    // The 22 comes from the state NextU64() left behind, so these two lines must keep their order.
    EXPECT_EQ(pinned.Range(0, 100), 22);

    // Seed 0 draws a seed, and the drawn seed replays the run.
    GameRandom drawn(0);
    ASSERT_NE(drawn.seed(), 0u);
    GameRandom replay(drawn.seed());
    EXPECT_EQ(Draws(drawn, 4), Draws(replay, 4));
}

TEST(Engine_Random, RangesStayInBoundsAndReachEveryValue) {
    GameRandom rng(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = rng.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The upper bound is exclusive, which leaves -2, -1, 0, 1 and 2.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(rng.Range(5, 5), 5);
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(rng.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The span here is 4294967295, which does not fit in a 32-bit int, so Range() must not
        // compute it as one.
        int wide = rng.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        float v = rng.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LT(v, 1.f);
        float f = rng.RangeFloat(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LT(f, 2.5f);
    }
    EXPECT_EQ(rng.RangeFloat(3.f, 3.f), 3.f);
}

TEST(Engine_Random, KeysAreVersion4Identifiers) {
    GameRandom rng(3);
    // The fixed 4 is the version digit, and [89ab] is what a digit with the top bits 10 can be.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<RandomKey> keys;
    for (int i = 0; i < 200; ++i) {
        RandomKey k = rng.NewKey();
        ASSERT_TRUE(std::regex_match(k.ToString(), shape)) << k.ToString();
        keys.insert(k);
    }
    EXPECT_EQ(keys.size(), 200u);
    // The first half decides the order, although 9 is greater than 0 in the second.
    EXPECT_LT((RandomKey{1, 9}), (RandomKey{2, 0}));
    EXPECT_EQ((RandomKey{0x0123456789abcdefull, 0xfedcba9876543210ull}).ToString(),
              "01234567-89ab-cdef-fedc-ba9876543210");
}

TEST(Engine_Random, ShuffleByKeysSortsByOneFreshKeyPerElement) {
    std::vector<int> items{10, 11, 12, 13, 14, 15, 16, 17};
    // The twin repeats the keys rng draws, provided the shuffle takes one key per element, in the
    // original order.
    GameRandom rng(99), twin(99);
    rng.ShuffleByKeys(items);

    std::vector<std::pair<RandomKey, int>> expected;
    for (int v = 10; v < 18; ++v) expected.emplace_back(twin.NewKey(), v);
    // Pairs compare by key first, so the values would matter only if two keys were equal.
    std::sort(expected.begin(), expected.end());
    std::vector<int> order;
    for (auto& [key, v] : expected) order.push_back(v);
    EXPECT_EQ(items, order);
    EXPECT_NE(items, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17}));

    // Move-only elements survive the shuffle.
    std::vector<std::unique_ptr<int>> owned;
    for (int i = 0; i < 5; ++i) owned.push_back(std::make_unique<int>(i));
    rng.ShuffleByKeys(owned);
    std::set<int> values;
    for (auto& p : owned) values.insert(*p);
    EXPECT_EQ(values, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(Engine_Random, CosmeticDrawsLeaveTheGameStreamAlone) {
    ASSERT_NE(&GameRng(), &CosmeticRng());
    GameRng().Seed(5);
    GameRandom reference(5);
    CosmeticRng().Value();
    CosmeticRng().NewKey();
    // Had a cosmetic call drawn from the game stream, this would no longer be its first number
    // after the seed.
    EXPECT_EQ(GameRng().NextU64(), reference.NextU64());
}

}  // namespace
}  // namespace eng
