#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

// Writing a file of the program folder whole, where several accounts and several running
// copies of the program may share it.

// The file that `path` stands for: the end of its chain of symbolic links, or `path` itself when
// it is no link. The end need not exist. A link is followed only when this program's user or
// the owner of the folder holding the link made it, as the system's protected-links rule has
// it: anybody else who may write in a shared folder could point it at a file of this user's.
// Empty when a link is refused or the chain loops.
QString FollowTrustedLinks(const QString& path);

enum class LockState {
    Held,
    Busy,   // another program holds it
    Failed, // it cannot be opened, made or locked
};

// The lock that the writers of a file take, and its readers never: a reader's lock is a lock
// that anybody who may read the file can hold against every save. Writers lock the hidden file
// ".NAME.lock" beside the file, which only they can open: it is made for the family list by
// the package, and here on demand with the file's group and no permissions for others. Where
// the folder forbids a new file and no lock file is there, the file itself is locked.
// Taken at once or not at all, and held while this object lives.
class WritersLock {
public:
    explicit WritersLock(const QString& file);
    WritersLock(const WritersLock&) = delete;
    WritersLock& operator=(const WritersLock&) = delete;

    LockState State() const { return m_state; }

private:
    FileDescriptor m_fd{-1};
    LockState m_state = LockState::Failed;
};

// The name of the writers' lock file of `fileName`.
QString WritersLockName(const QString& fileName);

// Whether `entryName` is the name of a temporary file of SaveFileWhole for the file `fileName`:
// hidden, with the program's mark, as ".Top.lst.kavoli-" and six ASCII letters or digits. No
// file of the player's is called so.
bool IsSaveTemporaryName(const QString& entryName, const QString& fileName);

// Removes the temporary files that killed saves of `path` left in its folder: regular files
// named as IsSaveTemporaryName says and owned by this program's user. The caller holds the
// folder's lock, so no save is under way.
void RemoveSaveLeftovers(const QString& path);

// What a file written by SaveFileWhole holds, given all its bytes: the bytes themselves, or,
// where a write in place was cut off, the whole new content that it was writing.
QByteArray SavedContent(const QByteArray& fileBytes);

// Makes `bytes` the whole content of the regular file `path`, or creates it. The new text goes
// to a temporary file beside the old one, which it replaces in one step once all of it is on
// disk, with the old file's group and permissions (and owner, where allowed). Where the folder
// forbids that, or the new file could not keep the old one's group and permissions, an existing
// file is written in place: the new content is first put behind the old, with its checksum,
// and only then copied over the old, so that a save cut off at any moment leaves either the old
// file or a file whose SavedContent is the new content; a full disk fails the save and leaves
// the file as it was; so does a write in place that would make the file, for that moment,
// larger than `mostFileBytes`. A file that this user may not write is left alone, and so is a
// symbolic link. Gives whether the file now holds `bytes`.
bool SaveFileWhole(const QString& path, const QByteArray& bytes, qint64 mostFileBytes);
