#include "platform/GameFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString WithSlash(const QString& dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

bool MayWrite(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool MayWriteFamilyList(const QString& familyDir) {
    const QString list = familyDir + QStringLiteral("Top.lst");
    return QFileInfo::exists(list) ? MayWrite(list) : MayWrite(familyDir);
}

} // namespace

QStringList GameFolders::SeriesRoots() const {
    return Installed ? QStringList{OwnDir, DataDir} : QStringList{ProgramDir};
}

QString GameFolders::TranslationsDir() const {
    return DataDir;
}

GameFolders DecideGameFolders(const QString& programDir, const InstalledPlaces& places) {
    GameFolders folders;
    folders.ProgramDir = programDir;
    const QString dataDir = programDir + places.DataFromProgram;
    if (!QFileInfo(dataDir).isDir()) {
        folders.DataDir = folders.OwnDir = folders.TopListDir = programDir;
        return folders;
    }
    folders.Installed = true;
    folders.DataDir = WithSlash(QDir::cleanPath(dataDir));
    folders.OwnDir = WithSlash(places.PlayerDataHome) + QStringLiteral("kavoli/");
    const QString familyDir = WithSlash(places.FamilyDir);
    folders.TopListDir = MayWriteFamilyList(familyDir) ? familyDir : folders.OwnDir;
    return folders;
}

GameFolders GameFoldersOf(const QString& programDir) {
    const GameFolders folders = DecideGameFolders(
        programDir, {QStringLiteral(KAVOLI_DATA_FROM_PROGRAM),
                     QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                     QStringLiteral(KAVOLI_FAMILY_DIR)});
    if (folders.Installed)
        QDir().mkpath(folders.OwnDir);
    return folders;
}
