#pragma once

#include <cstdint>
#include <random>

// The program's one pseudo-random generator. Deals and the music reseed it from the time of
// day; tests seed it themselves so that a seed always gives the same draws.
class GameRandom {
public:
    explicit GameRandom(std::uint64_t seed = 0)
        : m_engine(seed) {}

    void Reseed(std::uint64_t seed) { m_engine.seed(seed); }

    // A uniform whole number from 0 to n - 1.
    int Draw(int n);

private:
    std::mt19937_64 m_engine;
};

// Milliseconds since midnight, local time: the seed of every reseeding.
std::uint64_t TimeOfDaySeed();
