#pragma once

#include <QByteArray>
#include <QString>

// Writing a file of the program folder whole, where several accounts and several running
// copies of the program may share it.

// The file that `path` stands for: the end of its chain of symbolic links, or `path` itself when
// it is no link. The end need not exist. Empty when the chain loops.
QString FollowLinks(const QString& path);

// An exclusive advisory lock on a folder, held while this object lives. Savers of a file lock
// its folder and not the file itself: a save replaces the file, and the old file's lock with it,
// and the folder may not let anybody create a lock file beside it. Waits a few seconds at most
// for another holder, so that a stopped program cannot freeze this one.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Whether `entryName` is the name of a temporary file of SaveFileWhole for the file `fileName`:
// the file's name, a dot and six ASCII letters or digits.
bool IsSaveTemporaryName(const QString& entryName, const QString& fileName);

// Removes the temporary files that killed saves of `path` left in its folder: regular files
// named as IsSaveTemporaryName says and owned by this program's user. The caller holds the
// folder's lock, so no save is under way.
void RemoveSaveLeftovers(const QString& path);

// Makes `bytes` the whole content of the regular file `path`, or creates it. The new text goes
// to a temporary file beside the old one, which it replaces in one step once all of it is on
// disk, with the old file's group and permissions (and owner, where allowed). Where the folder
// forbids that, or the new file could not keep the old one's group and permissions, an existing
// file is written in place: its space reserved first, so a full disk leaves it untouched.
// A file that this user may not write is left alone. Gives whether the file now holds `bytes`.
bool SaveFileWhole(const QString& path, const QByteArray& bytes);
