#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

// Files of the program folder are the player's to fill, and on a shared computer anybody's:
// a picture, Top.lst or a track may be a FIFO, a link to a device or a file that grows while it
// is read. Every reader of such a file goes through here: only regular files are opened (a
// symbolic link to one is fine unless the caller refuses links), without waiting for a writer,
// and no more than a bounded number of bytes is read, whatever size the file reports.

enum class OutsideFileFailure {
    None,
    Missing,    // no entry of that name
    NotRegular, // a folder, FIFO, socket or device, or a link where links are refused
    Unreadable, // no permission, or a read error
    TooLarge,   // more bytes than the caller's limit
};

enum class OutsideFileLinks { Follow, Refuse };

struct OutsideFileOpen {
    FileDescriptor file; // open for reading; not open on failure
    OutsideFileFailure failure = OutsideFileFailure::None;

    bool Ok() const { return failure == OutsideFileFailure::None; }
};

struct OutsideFileRead {
    QByteArray bytes; // the whole file; empty on failure
    OutsideFileFailure failure = OutsideFileFailure::None;

    bool Ok() const { return failure == OutsideFileFailure::None; }
};

// Opens the regular file at `path` for reading.
OutsideFileOpen OpenOutsideFile(const QString& path,
                                OutsideFileLinks links = OutsideFileLinks::Follow);

// Reads the file that OpenOutsideFile opened whole, from its start, if it holds at most
// `maxBytes` bytes.
OutsideFileRead ReadOpenFile(int fd, qint64 maxBytes);

// Reads the regular file at `path` whole, if it holds at most `maxBytes` bytes.
OutsideFileRead ReadOutsideFile(const QString& path, qint64 maxBytes);
