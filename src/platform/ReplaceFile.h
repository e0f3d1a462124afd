#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Replacing a file whole: the new content goes to a temporary file beside the old one, which it
// replaces in one step once all of it is on disk, so that after a crash at any moment the file
// is the old or the new one.

// Makes `bytes` the content of the file `path` by that replace. `old` is the status of the file
// it replaces, whose group and permissions the new one keeps (and owner, where allowed), or
// null where there is no file yet: the new one then gets the permissions of the user's umask.
// Gives false, and leaves the file as it was and no temporary file behind, where the folder
// forbids a new file, the disk is full or the new file could not keep the old one's group and
// permissions.
bool ReplaceFile(const QString& path, const QByteArray& bytes, const struct stat* old);

// Whether `entryName` is the name of a temporary file of ReplaceFile for the file `fileName`:
// hidden, with the program's mark, as ".Top.lst.kavoli-" and six ASCII letters or digits. No
// file of the player's is called so.
bool IsSaveTemporaryName(const QString& entryName, const QString& fileName);

// Removes the temporary files that killed saves of `path` left in its folder: regular files
// named as IsSaveTemporaryName says and owned by this program's user. The caller holds the
// folder's lock, so no save is under way.
void RemoveSaveLeftovers(const QString& path);
