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
// and data folders are only read. The player's own series and, unless the family list may be
// written, the player's own `Top.lst` live in the player's data folder (~/.local/share/kavoli).
// The family list is `Top.lst` in the family folder (/var/games/kavoli).
//
// Every folder ends with '/'.
struct GameFolders {
    bool Installed = false;
    QString ProgramDir; // the program file's folder
    QString DataDir;    // the shipped series and `snd/`
    QString OwnDir;     // the player's own series; kavoli-serie writes here
    QString TopListDir; // the folder of the `Top.lst` that is read and saved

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

// The decision for the running program, with the places compiled in and the player's data
// folder from the desktop's standard (XDG_DATA_HOME). Installed, the player's folder is made
// when it is missing, so the maker and the save find it.
GameFolders GameFoldersOf(const QString& programDir);
