/*
 * Draws uniform numbers from a 64-bit Mersenne Twister engine and seeds it from the local clock's
 * milliseconds.
 */
#include "game/GameRandom.h"

#include <QTime>

int GameRandom::Draw(int n) {
    std::uniform_int_distribution<int> distribution(0, n - 1);
    return distribution(m_engine);
}

std::uint64_t TimeOfDaySeed() {
    return static_cast<std::uint64_t>(QTime::currentTime().msecsSinceStartOfDay());
}
