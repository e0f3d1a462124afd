/*
 * Keeps the current player and each player's pair count. Leaders compares only the first Players()
 * counts.
 */
#include "game/Turns.h"

#include <algorithm>

Turns::Turns(int players)
    : m_players(std::clamp(players, 1, kMostPlayers)) {}

void Turns::PairFound() {
    ++m_pairs.at(m_current - 1);
}

void Turns::PassTurn() {
    // With three players, 3 % 3 + 1 returns the turn to player 1.
    m_current = m_current % m_players + 1;
}

std::vector<int> Turns::Leaders() const {
    const auto played = m_pairs.begin() + m_players;
    const int most = *std::max_element(m_pairs.begin(), played);
    std::vector<int> leaders;
    for (int player = 1; player <= m_players; ++player) {
        if (PairsOf(player) == most)
            leaders.push_back(player);
    }
    return leaders;
}
