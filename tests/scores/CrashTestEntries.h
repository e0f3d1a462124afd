#pragma once

#include "scores/TopList.h"

#include <QString>

// The n-th entry that the save loop of the crash test adds (n from 0). Entries are all
// different and fall all over the list, so each save rewrites the file through its middle.
inline QString CrashTestEntry(qsizetype n) {
    return EntryLine(QString::number(n % 101), QString::number(2 + n % 399),
                     QStringLiteral("Spiller %1 ").arg(n) + QString(1000, u'x'));
}
