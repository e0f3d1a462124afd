#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Writing a file in place, where its folder forbids a new file, with a journal: the new content
// is first put behind the old, with its length and checksum, and only then copied over the old,
// so that a write cut off at any moment leaves either the old file or a file whose SavedContent
// is the new content.

// Makes `bytes` the content of the regular file `path`; fails where `path` is no longer the
// file that `old` describes, as when another program replaced it meanwhile. A full disk fails the
// write and leaves the file as it was; so does a write that would make the file, for that moment,
// larger than `mostFileBytes`. A write cut off before is finished first. Gives whether the file now
// holds `bytes`.
bool WriteInPlace(const QString& path, const QByteArray& bytes, const struct stat& old,
                  qint64 mostFileBytes);

// What a file written by SaveFileWhole holds, given all its bytes: the bytes themselves, or,
// where a write in place was cut off, the whole new content that it was writing.
QByteArray SavedContent(const QByteArray& fileBytes);
