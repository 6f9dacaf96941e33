#pragma once

#include <cstdint>
#include <string_view>

namespace velkora::art {

// A small self-contained random sequence (splitmix64) so generated art depends only on its seed,
// never on the game's shared random source.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // [0, 1)
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // [a, b)
    float range(float a, float b) { return a + (b - a) * unit(); }
    // [0, n); 0 when n <= 0
    int index(int n) { return n > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(n)) : 0; }

private:
    std::uint64_t state_;
};

// FNV-1a: a stable seed from an asset name.
constexpr std::uint64_t nameSeed(std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : name) {
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return h;
}

} // namespace velkora::art
