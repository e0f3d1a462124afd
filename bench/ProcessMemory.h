#pragma once

#include <QByteArray>
#include <QFile>

// A field of /proc/self/status in MB: "VmRSS" (all resident memory), "VmHWM" (its peak so far),
// "RssAnon" (the process's own memory). -1 where it cannot be read.
inline double ProcessStatusMb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}
