#include "platform/Random.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace eng {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t SystemSeed() {
    std::random_device device;
    uint64_t s = 0;
    // 0 means "draw one", so it is never the drawn seed.
    while (s == 0) s = (static_cast<uint64_t>(device()) << 32) ^ device();
    return s;
}

}  // namespace

std::string RandomKey::ToString() const {
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

void GameRandom::Seed(uint64_t seed) {
    seed_ = seed == 0 ? SystemSeed() : seed;
    uint64_t x = seed_;
    for (uint64_t& s : state_) s = SplitMix64(x);
}

uint64_t GameRandom::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int GameRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejects the top partial copy of the span so every value is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r = NextU64();
    while (r >= limit) r = NextU64();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float GameRandom::Value() {
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

float GameRandom::RangeFloat(float a, float b) {
    float v = a + (b - a) * Value();
    // Rounding may land on b itself; keep the bound exclusive.
    return (a < b && v >= b) ? std::nextafter(b, a) : v;
}

RandomKey GameRandom::NewKey() {
    RandomKey key{NextU64(), NextU64()};
    key.high = (key.high & ~0xF000ull) | 0x4000ull;
    key.low = (key.low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    return key;
}

GameRandom& GameRng() {
    static GameRandom rng;
    return rng;
}

GameRandom& CosmeticRng() {
    static GameRandom rng;
    return rng;
}

}  // namespace eng
