#pragma once

// The short sounds that tell a player what happened on the board, without looking.
enum class SoundKind {
    CardTurned,
    PairFound,
    NotAPair,
    GameWon,
    ClockWarning,
    TimeUp,
    BoardEdge,
    NextPlayer, // the turn passes to the next of several players
};

// Where the game's sounds go. Play returns at once and never waits for the sound device.
class GameSounds {
public:
    virtual ~GameSounds() = default;
    virtual void Play(SoundKind kind) = 0;
};

// Silence, for a game whose music goes nowhere.
class NoSounds : public GameSounds {
public:
    void Play(SoundKind) override {}
};
