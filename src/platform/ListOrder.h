#pragma once

#include <QString>
#include <QStringList>

// The order of the program's sorted lists: ascending and case-insensitive, so that a blank
// comes before the digits and the digits before the letters.
bool ListTextLess(const QString& a, const QString& b);

// Where `text` goes into the sorted `lines`: after every line that does not sort after it,
// so lines that compare equal keep the order in which they came.
qsizetype SortedInsertIndex(const QStringList& lines, const QString& text);

// Puts `lines` in list order; lines that compare equal keep their order.
void SortInListOrder(QStringList& lines);
