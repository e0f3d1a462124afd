#pragma once

#include <QString>
#include <QStringList>

// Where the game and the series maker read and write, decided once at start from where the
// program finds its data relative to itself.
//
// Portable (the build folder, a copied folder, a USB stick): the program folder holds the
// series, `snd/` and `Top.lst`, and all of them are read and written there.
//
// Installed (the program in <prefix>/games, its data in <prefix>/share/kavoli): the program
// and data folders are only read. The player's own series live in the player's data folder
// (~/.local/share/kavoli). The family list is `Top.lst` in the family folder
// (/var/games/kavoli); a member of the family (who may write the folder or the list) uses it,
// with the player's own `Top.lst` in the data folder for a result that it cannot take; anybody
// else uses their own list.
//
// Every folder ends with '/'.
struct GameFolders {
    bool Installed = false;
    QString ProgramDir; // the program file's folder
    QString DataDir;    // the shipped series and `snd/`
    // The player's own series; kavoli-serie writes here. Installed, empty where the player has
    // no home: then they have no series and no list of their own.
    QString OwnDir;
    // The folder of the `Top.lst` that is tried first at every read and save; empty where
    // there is no list at all (installed, no home, and not of the family).
    QString TopListDir;
    QString FamilyDir; // installed: the family folder, whether or not the player may use it
    // Where a result goes when the list in TopListDir cannot take it; empty where there is no
    // other list (portable, the player's own list already, or no home).
    QString FallbackTopListDir;

    // The folders that hold series, the one that wins a name held by both first.
    QStringList SeriesRoots() const;

    // The folder of the translations of the program's texts (kavoli_en.qm...): the data folder
    // itself, where files are never taken for series, as a folder would be.
    QString TranslationsDir() const;
};

// The places an installed program finds: its data folder relative to the program folder
// ("../share/kavoli"), the player's data folder (~/.local/share) and the family folder.
struct InstalledPlaces {
    QString DataFromProgram;
    QString PlayerDataHome;
    QString FamilyDir;
};

// The decision itself. Installed exactly when `programDir` + `places.DataFromProgram` is a
// folder; the family list is chosen when its `Top.lst` may be written, or, where there is none
// yet, the family folder may.
GameFolders DecideGameFolders(const QString& programDir, const InstalledPlaces& places);

// The player's data folder by the XDG Base Directory rules: `xdgDataHome` where it is an
// absolute path (a relative one is ignored), else .local/share in the home folder: `home`
// where it is an absolute path to a folder, else the account's home from the password
// database, `accountHome`. Empty when neither home is an absolute path to a folder.
QString PlayerDataHome(const QString& xdgDataHome, const QString& home, const QString& accountHome);

// The decision for the running program, with the places compiled in and the player's data
// folder from the environment and the password database. Installed, the player's folder is made
// when it is missing, so the maker and the save find it.
GameFolders GameFoldersOf(const QString& programDir);
