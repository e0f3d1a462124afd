#pragma once

// Saving a file of the program folder whole, where several accounts and several running copies
// of the program may share it. SaveFileWhole is the way in. Around it, its callers use the
// other policies of the save, included here: the link rule (TrustedLinks.h), the writers' lock
// (WritersLock.h) and what a write in place cut off means to a reader (WriteInPlace.h).
#include "platform/ReplaceFile.h"
#include "platform/TrustedLinks.h"
#include "platform/WriteInPlace.h"
#include "platform/WritersLock.h"

#include <QByteArray>
#include <QString>

#include <functional>

enum class SaveOutcome {
    Saved,
    Failed,           // with errno: why the file could not be written
    ChangedMeanwhile, // `stillAsRead` said no: nothing was written
};

// Makes `bytes` the whole content of the regular file `path`, or creates it: in a folder that
// several accounts share (FolderWriters.h), as a file that all of them may write, with the
// folder's group and 0664, or 0666 where anybody may write the folder. The new text goes
// to a temporary file beside the old one, which it replaces in one step once all of it is on
// disk, with the old file's group and permissions (and owner, where allowed): see ReplaceFile.
// Where the folder forbids that, or the new file could not keep the old one's group and
// permissions, an existing file is written in place: the new content is first put behind the
// old, with its checksum, and only then copied over the old, so that a save cut off at any
// moment leaves either the old file or a file whose SavedContent is the new content; a full
// disk fails the save and leaves the file as it was; so does a write in place that would make
// the file, for that moment, larger than `mostFileBytes`: see WriteInPlace. A file that this
// user may not write is left alone, and so is a symbolic link. `stillAsRead`, where given, says
// whether the file is still the one the bytes were made from: it is asked before anything is
// written and again just before the new file takes the old one's place, so that a save made
// beside another that does not share its lock gives way to it instead of writing over it.
SaveOutcome SaveFileWhole(const QString& path, const QByteArray& bytes, qint64 mostFileBytes,
                          const std::function<bool()>& stillAsRead = {});
