#include "maker/OwnSeries.h"

#include "maker/SeriesName.h"
#include "platform/OutsideFile.h"
#include "series/PictureNames.h"
#include "series/SeriesFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>

namespace {

const QByteArray kMadeByMakerMark = "kavoli-serie\n";
// A path's longest on Linux, and the mark.
constexpr qint64 kMadeByMakerFileMaxBytes = 8192;

// The folder that the file kMadeByMakerFile in `folder` remembers, where it is a folder still.
QString RememberedPhotoFolder(const QString& folder) {
    const OutsideFileRead file =
        ReadOutsideFile(folder + QString::fromLatin1(kMadeByMakerFile), kMadeByMakerFileMaxBytes);
    if (!file.Ok() || !file.bytes.startsWith(kMadeByMakerMark))
        return {};
    const QString remembered =
        QFile::decodeName(file.bytes.mid(kMadeByMakerMark.size()).split('\n').first());
    return QDir::isAbsolutePath(remembered) && QFileInfo(remembered).isDir() ? remembered
                                                                             : QString();
}

} // namespace

QByteArray MadeByMakerFileText(const QString& photoFolder) {
    const QByteArray path = QFile::encodeName(photoFolder);
    // A folder whose name holds a line end is not remembered: it would not be read back whole.
    return path.isEmpty() || path.contains('\n') ? kMadeByMakerMark
                                                 : kMadeByMakerMark + path + '\n';
}

QStringList OwnSeriesFolders(const QString& dir, OwnSeries which) {
    QStringList folders;
    ForEachFolderEntry(dir, [&](const QString& name, bool isFolder) {
        if (SeriesListingName(name, isFolder).isEmpty())
            return;
        if (which == OwnSeries::MadeByMaker &&
            !QFileInfo(dir + name + u'/' + QString::fromLatin1(kMadeByMakerFile)).isFile())
            return;
        folders << name;
    });
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    return folders;
}

OpenedSeries OpenSeries(const QString& folderPath) {
    const QString folder = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    // The names the family typed, whatever language the maker speaks.
    const QStringList names = ReadPictureNamesFile(folder + QString::fromLatin1(kPictureNamesFile));
    OpenedSeries opened;
    for (int number = 1; number <= kPhotosPerSeries; ++number) {
        const QString large = folder + CardPictureFileName(number, true);
        const QString plain = folder + CardPictureFileName(number);
        const QString picture = QFileInfo(large).isFile() ? large : plain;
        if (!QFileInfo(picture).isFile()) {
            opened.error =
                QCoreApplication::translate("OwnSeries", "Billede %1 mangler i billedserien %2.")
                    .arg(number)
                    .arg(folderPath);
            opened.pictures.clear();
            return opened;
        }
        opened.pictures.append({picture, SquareCut{}, names.value(number - 1)});
    }
    opened.photoFolder = RememberedPhotoFolder(folder);
    return opened;
}

QString RenameSeries(const QString& dir, const QString& folder, const QString& newName) {
    if (const QString problem = SeriesNameProblem(newName); !problem.isEmpty())
        return problem;
    if (newName == folder)
        return {};
    // Another series of that name, its letters' case aside, would hide one of the two.
    const QString existing = ExistingSeriesFolder(dir, newName);
    if (!existing.isEmpty() && existing != folder)
        return QCoreApplication::translate("OwnSeries",
                                           "Der findes allerede en billedserie ved navn %1.")
            .arg(existing);
    const QByteArray from = QFile::encodeName(dir + folder);
    const QByteArray to = QFile::encodeName(dir + newName);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    // A file system that knows no RENAME_NOREPLACE: the check above found no entry of that name.
    if (errno == EINVAL && !QFileInfo::exists(dir + newName) &&
        ::rename(from.constData(), to.constData()) == 0)
        return {};
    if (errno == EEXIST || errno == ENOTEMPTY)
        return QCoreApplication::translate("OwnSeries", "Der findes allerede en fil ved navn %1.")
            .arg(newName);
    return QCoreApplication::translate("OwnSeries", "Kan ikke omdøbe billedserien %1: %2.")
        .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}
