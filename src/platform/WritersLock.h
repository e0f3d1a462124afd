#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

enum class LockState {
    Held,
    Busy,   // another program holds it
    Failed, // it cannot be opened, made or locked
};

// The lock that the writers of a file take, and its readers never: a reader's lock is a lock
// that anybody who may read the file can hold against every save. Writers lock the hidden file
// ".NAME.lock" beside the file with flock, opened for writing (flock over NFS needs that). It
// is made for the family list by the package, and here on demand, from its first moment with
// the permissions that let every account that may write the list open it: in a folder of a
// group, the folder's group and 0660; in a folder that anybody may write, 0666. A saver who
// owns a lock with less widens it. Where the folder forbids a new file and no lock file is
// there, the file itself is locked.
//
// Where the lock file cannot be opened by this account, or its file system refuses locks, the
// writers take turns by ".NAME.lock.held" instead, and a writer under flock takes it too, so that
// it also takes turns with those: made by an exclusive create and removed at the end, as by a
// killed save it is not. So it counts as left behind, and is removed, where
// its program no longer runs on this computer or it is older than any save takes; one left
// behind that this account may not remove is passed over. Either way the save puts its new
// file in place only where the file is still the one it read (SaveFileWhole's `stillAsRead`).
//
// Taken at once or not at all, and held while this object lives.
class WritersLock {
public:
    explicit WritersLock(const QString& file);
    ~WritersLock();
    WritersLock(const WritersLock&) = delete;
    WritersLock& operator=(const WritersLock&) = delete;

    LockState State() const { return m_state; }

private:
    // Takes the lock made by an exclusive create.
    LockState TakeHeldLock(const QString& file);

    FileDescriptor m_fd{-1};
    LockState m_state = LockState::Failed;
    QByteArray m_heldFile; // the lock made by an exclusive create, while this object holds it
    struct stat m_heldStatus {};
};

// The name of the writers' lock file of `fileName`.
QString WritersLockName(const QString& fileName);

// The name of the lock file made by an exclusive create for `fileName`.
QString HeldLockName(const QString& fileName);

// What makes a lock by flock impossible, as file systems answer where they keep no locks.
bool IsLockRefusal(int error);

// How long a lock made by an exclusive create may be held before the others take it for left
// behind: far longer than a save takes, even of the largest list on a slow network share.
constexpr int kHeldLockSeconds = 30;
