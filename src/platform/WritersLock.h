#pragma once

#include "platform/FileDescriptor.h"

#include <QString>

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
