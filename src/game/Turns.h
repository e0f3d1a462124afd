#pragma once

#include <array>
#include <vector>

// Whose turn it is when one to four players take turns at one computer, and the pairs each has
// found. A pair keeps the turn; a mismatch passes it to the next player, once its cards have
// turned back. Players are numbered 1..Players().
class Turns {
public:
    static constexpr int kMostPlayers = 4;

    // A game's start: player 1's turn, no pairs. `players` outside 1..4 is taken as the nearest.
    explicit Turns(int players = 1);

    int Players() const { return m_players; }
    int Current() const { return m_current; }
    int PairsOf(int player) const { return m_pairs.at(player - 1); }

    // The player whose turn it is found a pair, and goes again.
    void PairFound();
    // The mismatch has turned back: the next player's turn, after the last the first.
    void PassTurn();

    // The players with the most pairs: one winner, or those who tie. Every player before any
    // pair is found.
    std::vector<int> Leaders() const;

private:
    int m_players = 1;
    int m_current = 1;
    std::array<int, kMostPlayers> m_pairs{};
};
