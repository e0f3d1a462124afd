#pragma once

#include <QString>

// What a screen reader says for numbers that the screen shows as bars, scales and columns:
// the same values, in words a child understands by ear.

// The difficulty (a clock step of position x 10 ms, 2..400) on the scale 0..4 printed under
// its slider: "1", "2,5".
QString DifficultyOnScale(int position);
// "Sværhedsgrad 1 af 4, fra Øvede 0 til Begynder 4".
QString SpokenDifficulty(int position);
// The picture speed (a mismatch shows for position x 20 ms, 1..100) in words with its seconds:
// "Billedhastighed mellem, 1 sekund".
QString SpokenPictureSpeed(int position);
// A line of the high-score list ("0045   0100     Søren") as "45 point, sværhedsgrad 1,
// Søren"; a line of another shape as it stands.
QString SpokenTopListEntry(const QString& line);
// What the game knows of a card on the board, in words.
struct CardFace {
    bool faceUp = false;
    QString picture;    // the picture's spoken name; empty while no game is dealt
    bool found = false; // the player found its pair
};

// A card's sentences are news, first and short: a child waits for each to its end before the
// next key. Cards are numbered in reading order over `columns` columns: six on the full board
// (1..24), four on a board of fewer pairs.
constexpr int kSpokenBoardColumns = 6;

// Where a card lies, in full: "række 2, kolonne 3".
QString SpokenCardPlace(int spokenNumber, int columns = kSpokenBoardColumns);
// Where a card lies, short: its column as a letter A..F, then its row: "C2".
QString ShortCardPlace(int spokenNumber, int columns = kSpokenBoardColumns);
// What a card says as the focus reaches it: its short place, then what it shows, or that its
// pair is found: "C2", "C2 frø", "C2 fundet".
QString SpokenCard(int spokenNumber, const CardFace& face, int columns = kSpokenBoardColumns);
// What a card that has just turned up says: its picture, and that it completes a pair:
// "frø", "frø, par"; empty for a card without a picture.
QString SpokenTurn(const CardFace& face);
// That the two cards turned are no pair, told as they turn back: "Ikke et par".
QString SpokenMismatch();
// That a new deal lies on the board, and where the focus is: "Kortene er delt ud, A1".
QString SpokenDeal(int focusedSpokenNumber, int columns = kSpokenBoardColumns);
// The clock count as words: "Tid 45 af 100".
QString SpokenClock(int count);
// The clock warning due when the count has just become `count`, or an empty text.
QString ClockWarningAt(int count);
