#include "maker/SeriesWriter.h"

#include "maker/SeriesName.h"
#include "series/SeriesFolders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

SeriesWriteResult Failure(const QString& error) {
    return {{}, error};
}

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes `picture` as a 24-bit bitmap, checking every step, so a full disk shows here.
QString WriteBitmap(const QImage& picture, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "BMP").write(picture))
        return QStringLiteral("billedet kunne ikke omsættes til BMP");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return file.errorString();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return {};
}

QString PicturePath(const QString& folder, int fileNumber) {
    return folder + u'/' + CardPictureFileName(fileNumber);
}

// Photo `number` (1..12) as its two pictures in `folder`; the error in Danish, or empty.
QString WritePhotoPictures(const QString& folder, int number, const PhotoChoice& photo) {
    const LoadedPhoto loaded =
        LoadPhoto(photo.path, ShorterSideNeeded(photo.cut, kLargePictureSide));
    if (loaded.image.isNull())
        return QStringLiteral("Billede %1 (%2) kan ikke bruges: %3.")
            .arg(number)
            .arg(photo.path, loaded.error);
    const std::pair<int, int> pictures[] = {{number, kLargePictureSide},
                                            {number + kPhotosPerSeries, kSmallPictureSide}};
    for (const auto& [fileNumber, side] : pictures) {
        const QString path = PicturePath(folder, fileNumber);
        const QString error = WriteBitmap(CardPicture(loaded.image, photo.cut, side), path);
        if (!error.isEmpty())
            return QStringLiteral("Kan ikke skrive %1 (fra %2): %3.")
                .arg(CardPictureFileName(fileNumber), photo.path, error);
    }
    return {};
}

// A fresh folder gets the permissions the user's umask gives, not the temporary folder's 0700.
void GiveUsualPermissions(const QString& folder) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(folder).constData(), 0777 & ~mask);
}

int Rename(const QString& from, const QString& to, unsigned flags) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                       QFile::encodeName(to).constData(), flags);
}

// Puts the finished folder `fresh` in the place of `target`. When `target` exists, the two are
// swapped in one step and `fresh` then holds the old series; where the file system cannot swap,
// the old series is moved aside first and moved back if the new one cannot take its place.
QString PutInPlace(const QString& fresh, const QString& target, bool replacing) {
    if (!replacing) {
        if (Rename(fresh, target, RENAME_NOREPLACE) == 0)
            return {};
        if (errno != EINVAL)
            return SystemError();
        // A file system that knows no RENAME_NOREPLACE still refuses a non-empty target.
        return ::rename(QFile::encodeName(fresh).constData(),
                        QFile::encodeName(target).constData()) == 0
                   ? QString()
                   : SystemError();
    }
    if (Rename(fresh, target, RENAME_EXCHANGE) == 0)
        return {};
    if (errno != EINVAL)
        return SystemError();
    const QString aside = fresh + QStringLiteral("-gammel");
    if (Rename(target, aside, 0) != 0)
        return SystemError();
    if (Rename(fresh, target, 0) != 0) {
        const QString error = SystemError();
        Rename(aside, target, 0);
        return error;
    }
    return Rename(aside, fresh, 0) == 0 ? QString() : SystemError();
}

} // namespace

QString ExistingSeriesFolder(const QString& programDir, const QString& name) {
    // "..", "a/b" or "snd" may well be folders, but never a series.
    if (!SeriesNameProblem(name).isEmpty())
        return {};
    const QString found = FindEntryIgnoringAsciiCase(programDir, name, EntryKind::Folder);
    return QFileInfo(QDir(programDir).filePath(found)).isDir() ? found : QString();
}

SeriesWriteResult WriteSeries(const QString& programDir, const QString& name,
                              const QList<PhotoChoice>& photos, ExistingSeries existing,
                              const std::function<void(int photosDone)>& photoDone) {
    if (const QString problem = SeriesNameProblem(name); !problem.isEmpty())
        return Failure(problem);
    if (photos.size() != kPhotosPerSeries)
        return Failure(QStringLiteral("En billedserie skal have præcis %1 billeder, ikke %2.")
                           .arg(kPhotosPerSeries)
                           .arg(photos.size()));
    const QDir dir(programDir);
    const QString folderName = ExistingSeriesFolder(programDir, name);
    const bool replacing = !folderName.isEmpty();
    const QString target = dir.absoluteFilePath(replacing ? folderName : name);
    if (replacing && existing == ExistingSeries::Refuse)
        return Failure(QStringLiteral("Billedserien %1 findes allerede.").arg(folderName));
    const QFileInfo targetInfo(target);
    // A link is refused: removing the old series would empty the folder it points to.
    if (targetInfo.isSymLink())
        return Failure(QStringLiteral("%1 er et link og kan ikke erstattes.").arg(target));
    if (!replacing && targetInfo.exists())
        return Failure(QStringLiteral("Der findes allerede en fil ved navn %1.").arg(target));

    // Hidden, so the chooser never lists a half-written series.
    QTemporaryDir fresh(dir.absoluteFilePath(QStringLiteral(".kavoli-serie-XXXXXX")));
    if (!fresh.isValid())
        return Failure(QStringLiteral("Kan ikke lave en mappe i %1: %2.")
                           .arg(dir.absolutePath(), fresh.errorString()));
    for (int number = 1; number <= kPhotosPerSeries; ++number) {
        const QString error = WritePhotoPictures(fresh.path(), number, photos[number - 1]);
        if (!error.isEmpty())
            return Failure(error);
        if (photoDone)
            photoDone(number);
    }
    GiveUsualPermissions(fresh.path());
    if (const QString error = PutInPlace(fresh.path(), target, replacing); !error.isEmpty())
        return Failure(
            QStringLiteral("Kan ikke gemme billedserien som %1: %2.").arg(target, error));
    // The temporary folder's name now holds the old series, if any; it goes with `fresh`.
    return {target, {}};
}
