#include "platform/GameFolders.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

QString WithSlash(const QString& dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

bool MayWrite(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The family may write the family folder, as the package makes it; a member whose list another
// member has made read-only for them is still one, and told when a result cannot go there.
bool IsFamilyMember(const QString& familyDir) {
    return MayWrite(familyDir) || MayWrite(familyDir + QStringLiteral("Top.lst"));
}

QString AccountHome() {
    const struct passwd* account = ::getpwuid(::geteuid());
    return account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QString();
}

} // namespace

QStringList GameFolders::SeriesRoots() const {
    if (!Installed)
        return {ProgramDir};
    // Without a home, the player has no series of their own.
    return OwnDir.isEmpty() ? QStringList{DataDir} : QStringList{OwnDir, DataDir};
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
    // No home at all: no folder of the player's, and no list of their own, rather than
    // "/kavoli/" at the root.
    if (!places.PlayerDataHome.isEmpty())
        folders.OwnDir = WithSlash(places.PlayerDataHome) + QStringLiteral("kavoli/");
    const QString familyDir = WithSlash(places.FamilyDir);
    folders.FamilyDir = familyDir;
    if (IsFamilyMember(familyDir)) {
        folders.TopListDir = familyDir;
        folders.FallbackTopListDir = folders.OwnDir;
    } else {
        folders.TopListDir = folders.OwnDir;
    }
    return folders;
}

QString PlayerDataHome(const QString& xdgDataHome, const QString& home,
                       const QString& accountHome) {
    if (QDir::isAbsolutePath(xdgDataHome))
        return QDir::cleanPath(xdgDataHome);
    // A home that is no folder is none.
    const auto isHome = [](const QString& dir) {
        return QDir::isAbsolutePath(dir) && QFileInfo(dir).isDir();
    };
    const QString homeDir = isHome(home) ? home : accountHome;
    if (!isHome(homeDir))
        return {};
    return QDir::cleanPath(homeDir + QStringLiteral("/.local/share"));
}

GameFolders GameFoldersOf(const QString& programDir) {
    const QString dataHome = PlayerDataHome(qEnvironmentVariable("XDG_DATA_HOME"),
                                            qEnvironmentVariable("HOME"), AccountHome());
    const GameFolders folders =
        DecideGameFolders(programDir, {QStringLiteral(KAVOLI_DATA_FROM_PROGRAM), dataHome,
                                       QStringLiteral(KAVOLI_FAMILY_DIR)});
    if (folders.Installed && !dataHome.isEmpty())
        QDir().mkpath(folders.OwnDir);
    return folders;
}
