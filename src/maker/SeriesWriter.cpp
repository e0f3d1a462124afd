#include "maker/SeriesWriter.h"

#include "maker/OwnSeries.h"
#include "maker/SeriesName.h"
#include "series/PictureNames.h"
#include "series/SeriesFolders.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SeriesWriteResult Failure(const QString& error) {
    return {{}, error};
}

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why nothing can be written in `folder`, in Danish, from the error number of the step that
// failed: a full disk and a write-protected folder are the player's to mend, and say so.
QString FolderProblem(int error, const QString& folder) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate(
                   "SeriesWriter", "Der er ikke plads nok på disken til billedserien i mappen %1.")
            .arg(folder);
    case EROFS:
    case EACCES:
    case EPERM:
        return QCoreApplication::translate(
                   "SeriesWriter",
                   "Mappen %1 er skrivebeskyttet, så billedserien kan ikke gemmes der.")
            .arg(folder);
    default:
        return QCoreApplication::translate("SeriesWriter",
                                           "Kan ikke gemme billedserien i mappen %1: %2.")
            .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Writes `bytes` as the new file `path`; the error number of the step that failed, or 0.
int WriteNewFile(const QString& path, const QByteArray& bytes) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            const int error = step < 0 ? errno : ENOSPC;
            ::close(fd);
            return error;
        }
        written += step;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

QByteArray BitmapBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "BMP").write(picture);
    return bytes;
}

struct PictureFile {
    int fileNumber; // 1..24
    int side;
    bool doubleSize;
};

// Photo `number` (1..12) as its pictures in `folder`, each cut from the photo at its own size;
// the error in Danish, or empty. `place` is the folder the series goes into, named when the
// disk fails.
QString WritePhotoPictures(const QString& folder, const QString& place, int number,
                           const PhotoChoice& photo) {
    const LoadedPhoto loaded =
        LoadPhoto(photo.path, ShorterSideNeeded(photo.cut, 2 * kLargePictureSide));
    if (loaded.image.isNull())
        return QCoreApplication::translate("SeriesWriter", "Billede %1 (%2) kan ikke bruges: %3.")
            .arg(number)
            .arg(photo.path, loaded.error);
    const int small = number + kPhotosPerSeries;
    const PictureFile pictures[] = {{number, kLargePictureSide, false},
                                    {small, kSmallPictureSide, false},
                                    {number, 2 * kLargePictureSide, true},
                                    {small, 2 * kSmallPictureSide, true}};
    for (const PictureFile& picture : pictures) {
        const QByteArray bytes = BitmapBytes(CardPicture(loaded.image, photo.cut, picture.side));
        const QString path =
            folder + u'/' + CardPictureFileName(picture.fileNumber, picture.doubleSize);
        if (const int error = WriteNewFile(path, bytes); error != 0)
            return FolderProblem(error, place);
    }
    return {};
}

QString WriteNames(const QString& folder, const QString& place, const QList<PhotoChoice>& photos) {
    QStringList names;
    for (const PhotoChoice& photo : photos)
        names << photo.name;
    const QString path = folder + u'/' + QString::fromLatin1(kPictureNamesFile);
    const int error = WriteNewFile(path, PictureNamesFileText(names));
    return error == 0 ? QString() : FolderProblem(error, place);
}

// A hidden folder in `dir` that removes itself with what it holds when it goes out of scope,
// unless it was moved away; the chooser never lists a half-written series.
class FreshFolder {
public:
    explicit FreshFolder(const QString& dir) {
        QByteArray name = QFile::encodeName(dir + QStringLiteral("/.kavoli-serie-XXXXXX"));
        if (::mkdtemp(name.data()))
            m_path = QFile::decodeName(name);
        else
            m_error = errno;
    }
    ~FreshFolder() {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;

    const QString& Path() const { return m_path; }
    int Error() const { return m_error; }

private:
    QString m_path;
    int m_error = 0;
};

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
                              const QString& photoFolder,
                              const std::function<void(int photosDone)>& photoDone) {
    if (const QString problem = SeriesNameProblem(name); !problem.isEmpty())
        return Failure(problem);
    if (photos.size() != kPhotosPerSeries)
        return Failure(QCoreApplication::translate(
                           "SeriesWriter", "En billedserie skal have præcis %1 billeder, ikke %2.")
                           .arg(kPhotosPerSeries)
                           .arg(photos.size()));
    const QDir dir(programDir);
    const QString folderName = ExistingSeriesFolder(programDir, name);
    const bool replacing = !folderName.isEmpty();
    const QString target = dir.absoluteFilePath(replacing ? folderName : name);
    if (replacing && existing == ExistingSeries::Refuse)
        return Failure(
            QCoreApplication::translate("SeriesWriter", "Billedserien %1 findes allerede.")
                .arg(folderName));
    const QFileInfo targetInfo(target);
    // A link is refused: removing the old series would empty the folder it points to.
    if (targetInfo.isSymLink())
        return Failure(
            QCoreApplication::translate("SeriesWriter", "%1 er et link og kan ikke erstattes.")
                .arg(target));
    if (!replacing && targetInfo.exists())
        return Failure(
            QCoreApplication::translate("SeriesWriter", "Der findes allerede en fil ved navn %1.")
                .arg(target));

    const QString place = dir.absolutePath();
    const FreshFolder fresh(place);
    if (fresh.Path().isEmpty())
        return Failure(FolderProblem(fresh.Error(), place));
    for (int number = 1; number <= kPhotosPerSeries; ++number) {
        const QString error = WritePhotoPictures(fresh.Path(), place, number, photos[number - 1]);
        if (!error.isEmpty())
            return Failure(error);
        if (photoDone)
            photoDone(number);
    }
    if (const QString error = WriteNames(fresh.Path(), place, photos); !error.isEmpty())
        return Failure(error);
    // Tells the maker later that this series is the family's own, and where its photos are.
    if (const int error = WriteNewFile(fresh.Path() + u'/' + QString::fromLatin1(kMadeByMakerFile),
                                       MadeByMakerFileText(photoFolder));
        error != 0)
        return Failure(FolderProblem(error, place));
    GiveUsualPermissions(fresh.Path());
    if (const QString error = PutInPlace(fresh.Path(), target, replacing); !error.isEmpty())
        return Failure(
            QCoreApplication::translate("SeriesWriter", "Kan ikke gemme billedserien som %1: %2.")
                .arg(target, error));
    // The hidden folder's name now holds the old series, if any; it goes with `fresh`.
    return {target, {}};
}
