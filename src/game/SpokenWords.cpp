/*
 * Turns slider positions, high-score lines, card places and clock counts into short sentences for
 * a screen reader. Each text goes through the "SpokenWords" translation context. Numbers are
 * printed in the locale that the translation of "da_DK" names, so a translation brings its own
 * decimal mark. Card places count in reading order over a given number of columns, so one set of
 * functions serves the full board and the smaller ones.
 */
#include "game/SpokenWords.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr int kScaleUnit = 100; // slider positions per step of the printed scale
constexpr int kClockSteps = 100;

// Without trailing zeros, with the decimal mark of the language spoken: 1, 2,5, 0,02 in Danish.
QString Decimal(double value) {
    const QLocale spoken(
        QCoreApplication::translate("SpokenWords", "da_DK", "the locale of the spoken numbers"));
    // The 'g' format with three significant digits drops trailing zeros: 1.0 prints "1" and 2.5
    // prints "2,5" in Danish.
    return spoken.toString(value, 'g', 3);
}

} // namespace

QString DifficultyOnScale(int position) {
    // Rounds to one decimal place of the scale: position 250 gives 2.5. Position 104 gives
    // qRound(10.4) = 10, so the text is "1".
    return Decimal(qRound(position * 10.0 / kScaleUnit) / 10.0);
}

QString SpokenDifficulty(int position) {
    return QCoreApplication::translate("SpokenWords",
                                       "Sværhedsgrad %1 af 4, fra Øvede 0 til Begynder 4")
        .arg(DifficultyOnScale(position));
}

QString SpokenPictureSpeed(int position) {
    // Five bands of twenty positions; a boundary position such as 20 or 60 belongs to the faster
    // band.
    const char* words = position <= 20   ? QT_TRANSLATE_NOOP("SpokenWords", "meget hurtigt")
                        : position <= 40 ? QT_TRANSLATE_NOOP("SpokenWords", "hurtigt")
                        : position <= 60 ? QT_TRANSLATE_NOOP("SpokenWords", "mellem")
                        : position <= 80 ? QT_TRANSLATE_NOOP("SpokenWords", "langsomt")
                                         : QT_TRANSLATE_NOOP("SpokenWords", "meget langsomt");
    // Each position is 20 ms: position 50 gives exactly 1.0 and the singular "sekund", while 75
    // gives 1.5 and "sekunder".
    const double seconds = position * 20 / 1000.0;
    const QString unit = seconds == 1.0 ? QCoreApplication::translate("SpokenWords", "sekund")
                                        : QCoreApplication::translate("SpokenWords", "sekunder");
    // The band words above were only marked for translation; they are translated here, in the same
    // context.
    return QCoreApplication::translate("SpokenWords", "Billedhastighed %1, %2 %3")
        .arg(QCoreApplication::translate("SpokenWords", words), Decimal(seconds), unit);
}

QString SpokenTopListEntry(const QString& line) {
    // Points, then the difficulty position, then the rest as the name. "0045   0100     Søren"
    // gives 45 points and position 100, which the scale prints as "1".
    static const QRegularExpression entry(QStringLiteral("^(\\d+) +(\\d+) +(.*)$"));
    const QRegularExpressionMatch match = entry.match(line);
    if (!match.hasMatch())
        return line.trimmed();
    const QString name = match.captured(3).trimmed();
    QString spoken = QCoreApplication::translate("SpokenWords", "%1 point, sværhedsgrad %2")
                         .arg(match.captured(1).toInt())
                         .arg(DifficultyOnScale(match.captured(2).toInt()));
    // A line with no name ends after the difficulty, without a trailing comma.
    if (!name.isEmpty())
        spoken += QStringLiteral(", ") + name;
    return spoken;
}

QString SpokenCardPlace(int spokenNumber, int columns) {
    return QCoreApplication::translate("SpokenWords", "række %1, kolonne %2")
        .arg((spokenNumber - 1) / columns + 1)
        .arg((spokenNumber - 1) % columns + 1);
}

QString ShortCardPlace(int spokenNumber, int columns) {
    // Spoken number 9 gives C2 over six columns and A3 over four.
    const QChar column(u'A' + (spokenNumber - 1) % columns);
    return column + QString::number((spokenNumber - 1) / columns + 1);
}

// Without commas, which espeak-ng reads as pauses: the place keeps the picture apart. A found
// pair's picture plays no part any more: the player passes over it often.
QString SpokenCard(int spokenNumber, const CardFace& face, int columns) {
    const QString place = ShortCardPlace(spokenNumber, columns);
    // A card that is face down, or that has no picture yet, says only its place.
    if (!face.faceUp || face.picture.isEmpty())
        return place;
    return face.found ? QCoreApplication::translate("SpokenWords", "%1 fundet").arg(place)
                      : place + u' ' + face.picture;
}

QString SpokenTurn(const CardFace& face) {
    if (face.picture.isEmpty() || !face.found)
        return face.picture;
    return QCoreApplication::translate("SpokenWords", "%1, par").arg(face.picture);
}

QString SpokenMismatch() {
    return QCoreApplication::translate("SpokenWords", "Ikke et par");
}

QString SpokenDeal(int focusedSpokenNumber, int columns) {
    return QCoreApplication::translate("SpokenWords", "Kortene er delt ud, %1")
        .arg(ShortCardPlace(focusedSpokenNumber, columns));
}

QString SpokenClock(int count) {
    return QCoreApplication::translate("SpokenWords", "Tid %1 af %2").arg(count).arg(kClockSteps);
}

QString ClockWarningAt(int count) {
    // With 100 steps, warnings fall only at counts 75 and 90; every other count gives an empty
    // text.
    if (count == kClockSteps * 3 / 4)
        return SpokenClock(count);
    if (count == kClockSteps * 9 / 10)
        return QCoreApplication::translate("SpokenWords", "Tid %1 af %2, skynd dig")
            .arg(count)
            .arg(kClockSteps);
    return {};
}
