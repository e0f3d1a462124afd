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
// Where a card lies, numbered in reading order over `columns` columns (six on the full board):
// "række 2, kolonne 3".
QString SpokenCardPlace(int spokenNumber, int columns = 6);
// The clock count as words: "Tid: 45 af 100".
QString SpokenClock(int count);
// The clock warning due when the count has just become `count`, or an empty text.
QString ClockWarningAt(int count);
