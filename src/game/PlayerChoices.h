#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// What a family chose for its games, kept for the account: how many players take turns, their
// names and how many pairs a board holds. Nothing else of the game's settings is kept.
struct PlayerChoices {
    static constexpr int kMostPlayers = 4;
    static constexpr int kMostNameLength = 20;
    static constexpr int kFullBoardPairs = 12;

    int Players = 1;
    int Pairs = kFullBoardPairs;
    // Typed names; an empty one shows as "Spiller 1" ... on the screen.
    std::array<QString, kMostPlayers> Names;

    bool operator==(const PlayerChoices&) const = default;
};

// The numbers of pairs a board may hold: the full board and the gentle ones.
constexpr std::array<int, 4> kPairChoices{4, 6, 8, PlayerChoices::kFullBoardPairs};
bool IsPairChoice(int pairs);

// A typed name as it is kept: control characters taken out, blanks at the ends trimmed, at most
// kMostNameLength characters.
QString KeptName(const QString& typed);

// The file's lines "spillere=2", "par=6", "navn1=Ida" ... in UTF-8. Another program or account
// may have written it: a line that is not understood, or a value out of range, leaves that
// choice at its default, and a file larger than any this program writes is not read.
PlayerChoices ParseChoices(const QByteArray& bytes);
QByteArray FormatChoices(const PlayerChoices& choices);

// The file in the account's configuration folder (~/.config/kavoli/spillere.conf).
QString ChoicesFilePath();

// Reads and writes the file: work for a worker thread. A missing or unreadable file gives the
// defaults; a write makes the folder where needed and replaces the file whole, and gives false
// where it could not.
PlayerChoices ReadChoices(const QString& path);
bool WriteChoices(const QString& path, const PlayerChoices& choices);
