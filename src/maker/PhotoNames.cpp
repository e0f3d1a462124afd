#include "maker/PhotoNames.h"

#include <QFileInfo>
#include <QRegularExpression>

QString NameFromFileName(const QString& path) {
    // Digits and separators alike part the words.
    static const QRegularExpression between(QStringLiteral("[\\s_.\\-\\d]+"));
    return QFileInfo(path).completeBaseName().split(between, Qt::SkipEmptyParts).join(u' ');
}
