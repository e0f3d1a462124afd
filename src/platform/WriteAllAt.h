#pragma once

#include <QByteArray>

// Writes all of `bytes` into the open file `fd` from `offset` on, however many steps the system
// takes for it. Gives whether all of it was written.
bool WriteAllAt(int fd, const QByteArray& bytes, qint64 offset);
