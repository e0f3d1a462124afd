#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

// Replacing a file whole: the new content goes to a temporary file beside the old one, which it
// replaces in one step once all of it is on disk, so that after a crash at any moment the file
// is the old or the new one.

// Makes `bytes` the content of the file `path` by that replace. `old` is the status of the file
// it replaces, whose group and permissions the new one keeps (and owner, where allowed), or
// null where there is no file yet: the new one then gets the permissions of the user's umask.
// `stillAsRead`, where given, is asked last, before the new file takes the old one's place.
// Gives false, with errno, and leaves the file as it was and no temporary file behind, where
// the folder forbids a new file, the disk is full, the new file could not keep the old one's
// group and permissions or `stillAsRead` said no.
//
// The temporary file has one name for each account, SaveTemporaryName: its callers hold the
// writers' lock, so a file of that name is one that a killed save of this account left, and is
// removed. Nothing else beside the file is touched, and the folder is never listed.
bool ReplaceFile(const QString& path, const QByteArray& bytes, const struct stat* old,
                 const std::function<bool()>& stillAsRead = {});

// The name of this account's temporary file of a save of `fileName`: hidden, with the
// program's mark and six ASCII letters or digits that stand for the account, as
// ".Top.lst.kavoli-aaaaBq". No file of the player's is called so.
QString SaveTemporaryName(const QString& fileName);

// Creates a new file beside `path` under a name of the same kind with six random letters or
// digits, readable and writable by this user alone, and sets `temporary` to its name. Gives
// the file open for writing, or -1.
int CreateTemporaryBeside(const QString& path, QByteArray& temporary);
