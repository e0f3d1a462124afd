/*
 * Orders lines case-insensitively; insertion goes after equal lines and sorting is stable, so
 * equal lines keep their arrival order.
 */
#include "platform/ListOrder.h"

#include <algorithm>

bool ListTextLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

qsizetype SortedInsertIndex(const QStringList& lines, const QString& text) {
    return std::upper_bound(lines.begin(), lines.end(), text, ListTextLess) - lines.begin();
}

void SortInListOrder(QStringList& lines) {
    std::stable_sort(lines.begin(), lines.end(), ListTextLess);
}
