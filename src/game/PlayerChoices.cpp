/*
 * Reads and writes the player choices as "key=value" lines. ParseChoices and FormatChoices convert
 * between bytes and PlayerChoices, while ReadChoices and WriteChoices move those bytes to and from
 * the file through ReadOutsideFile and ReplaceFile. Every name passes through KeptName both when
 * parsed and when formatted, so a name is written in the shape it is read back.
 */
#include "game/PlayerChoices.h"

#include "platform/OutsideFile.h"
#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Four names of at most 20 characters of up to four UTF-8 bytes, and the numbers, fit.
constexpr qint64 kMostFileBytes = 1024;

const QByteArray kPlayersKey = "spillere";
const QByteArray kPairsKey = "par";
const QByteArray kNameKey = "navn";

// A value that is not a whole number, such as "6x" or an empty value, gives the fallback. The
// fallback 0 lies outside every accepted range, so that choice keeps its default.
int NumberIn(const QByteArray& value, int fallback) {
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : fallback;
}

} // namespace

bool IsPairChoice(int pairs) {
    return std::find(kPairChoices.begin(), kPairChoices.end(), pairs) != kPairChoices.end();
}

QString KeptName(const QString& typed) {
    QString kept;
    for (const QChar c : typed) {
        if (!c.isNonCharacter() && c.category() != QChar::Other_Control &&
            c.category() != QChar::Other_Format && !c.isSurrogate())
            kept += c;
    }
    // simplified() collapses whitespace runs before the cut to 20 characters, and trimmed() then
    // drops a space the cut left at the end: "Ida   Marie" is kept as "Ida Marie".
    return kept.simplified().left(PlayerChoices::kMostNameLength).trimmed();
}

PlayerChoices ParseChoices(const QByteArray& bytes) {
    PlayerChoices choices;
    // A file that is too large gives all the defaults, not the part that fits.
    if (bytes.size() > kMostFileBytes)
        return choices;
    // Lines split on '\n' alone. The '\r' of a CRLF ending is removed by trimmed() on the value. A
    // key given twice keeps its last valid value.
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == kPlayersKey) {
            const int players = NumberIn(value, 0);
            if (players >= 1 && players <= PlayerChoices::kMostPlayers)
                choices.Players = players;
        } else if (key == kPairsKey) {
            const int pairs = NumberIn(value, 0);
            if (IsPairChoice(pairs))
                choices.Pairs = pairs;
        } else if (key.startsWith(kNameKey)) {
            // The digits after "navn" pick the player: "navn2" gives 2, while "navn" alone gives 0
            // and is skipped.
            const int player = NumberIn(key.mid(kNameKey.size()), 0);
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString name = utf8.decode(value);
            if (player >= 1 && player <= PlayerChoices::kMostPlayers && !utf8.hasError())
                choices.Names[player - 1] = KeptName(name);
        }
    }
    return choices;
}

QByteArray FormatChoices(const PlayerChoices& choices) {
    QByteArray bytes;
    bytes += kPlayersKey + '=' + QByteArray::number(choices.Players) + '\n';
    bytes += kPairsKey + '=' + QByteArray::number(choices.Pairs) + '\n';
    for (int player = 1; player <= PlayerChoices::kMostPlayers; ++player) {
        const QString& name = choices.Names[player - 1];
        if (!name.isEmpty())
            bytes += kNameKey + QByteArray::number(player) + '=' + KeptName(name).toUtf8() + '\n';
    }
    return bytes;
}

QString ChoicesFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kavoli/spillere.conf");
}

PlayerChoices ReadChoices(const QString& path) {
    const OutsideFileRead read = ReadOutsideFile(path, kMostFileBytes);
    return read.Ok() ? ParseChoices(read.bytes) : PlayerChoices{};
}

bool WriteChoices(const QString& path, const PlayerChoices& choices) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    struct stat old {};
    // lstat does not follow links, so a symbolic link at the path counts as no existing file. Only
    // a regular file's stat is handed to ReplaceFile.
    const bool exists =
        ::lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    return ReplaceFile(path, FormatChoices(choices), exists ? &old : nullptr);
}
