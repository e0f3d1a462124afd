/*
 * Checks WriteSeries, which turns twelve chosen photos into a series folder inside the program
 * folder. Each photo becomes bitmaps at two card sizes, each also at twice its pixels, and a names
 * file sits beside them. The SeriesFolder fixture makes the program folder and twelve
 * plain-coloured photos in two temporary folders. Tests then change the choices, the name or the
 * folder around it, and check the result and what is left in the program folder. A failure must
 * leave no folder behind, and an existing series is kept unless a replacement is asked for and
 * succeeds. Two cases meet a full disk and an unwritable folder in a child process.
 */
#include "maker/PhotoKit.h"
#include "maker/SeriesWriter.h"
#include "platform/BitmapFile.h"
#include "series/PictureNames.h"
#include "series/SeriesFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A program folder, and twelve photos elsewhere: photo n a plain colour of its own.
class SeriesFolder : public testing::Test {
protected:
    void SetUp() override {
        // One photo per picture, numbered from 1 like the labels the errors use.
        for (int n = 1; n <= kPhotosPerSeries; ++n) {
            QImage photo(160, 120, QImage::Format_RGB32);
            photo.fill(PhotoColour(n));
            const QString path = m_photos.filePath(QStringLiteral("foto%1.png").arg(n));
            // An ASSERT here ends SetUp, and gtest then skips the test body.
            ASSERT_TRUE(photo.save(path));
            // Each choice holds the photo's path, a centred full-size cut and the name the names
            // file will carry.
            m_choices.append({path, SquareCut{}, QStringLiteral("Farve %1").arg(n)});
        }
    }

    // The hue grows by 29 per photo, from 29 to 348 for photos 1 to 12, all below 360, so no two
    // photos share a colour.
    static QColor PhotoColour(int n) { return QColor::fromHsv(n * 29, 200, 220); }

    // Ends in '/' because WriteSeries and ReadPictureNames take folders written that way, and
    // series names are appended directly.
    QString ProgramDir() const { return m_program.path() + u'/'; }
    QList<PhotoChoice>& Choices() { return m_choices; }

    SeriesWriteResult Write(const QString& name, ExistingSeries existing = ExistingSeries::Refuse) {
        return WriteSeries(ProgramDir(), name, m_choices, existing);
    }

    // Every entry of the program folder, hidden ones too.
    QStringList Entries() const {
        // Hidden entries count too, so a half-written folder under a dot name would still show as
        // left behind.
        return QDir(ProgramDir())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The picture bil<file>.bmp of `folder`, read as the game reads it.
    QImage Picture(const QString& folder, int file) const {
        return LoadBitmapFile(ProgramDir() + folder + QStringLiteral("/bil%1.bmp").arg(file));
    }

    QString WriteTextFile(const QString& name) {
        const QString path = m_photos.filePath(name);
        // EXPECT rather than ASSERT, because the helper returns the path.
        EXPECT_TRUE(WriteFile(path, "no picture here"));
        return path;
    }

private:
    // Destroyed with the fixture, which removes everything the test wrote.
    QTemporaryDir m_program;
    QTemporaryDir m_photos;
    QList<PhotoChoice> m_choices;
};

TEST_F(SeriesFolder, writesTwentyFourBitmapsTheGameReads) {
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    // The folder is reported without a trailing slash.
    EXPECT_EQ(result.folder, ProgramDir() + QStringLiteral("Familie"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
    for (int picture = 1; picture <= kPhotosPerSeries; ++picture) {
        // Files 1 to 12 hold the large pictures of photos 1 to 12, and files 13 to 24 their small
        // ones. The centre pixel must still be the photo's plain colour.
        for (const auto& [file, side] :
             {std::pair{picture, kLargePictureSide},
              std::pair{picture + kPhotosPerSeries, kSmallPictureSide}}) {
            const QImage image = Picture(QStringLiteral("Familie"), file);
            ASSERT_FALSE(image.isNull()) << "bil" << file;
            EXPECT_EQ(image.size(), QSize(side, side)) << "bil" << file;
            EXPECT_EQ(image.pixel(side / 2, side / 2), PhotoColour(picture).rgb()) << "bil" << file;
        }
    }
    QFile bitmap(ProgramDir() + QStringLiteral("Familie/bil1.bmp"));
    ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
    // In a BMP file, bytes 28 and 29 hold the bits per pixel: 14 bytes of file header, then 14
    // bytes into the info header. 24 means no alpha and no palette.
    const QByteArray header = bitmap.read(30);
    EXPECT_EQ(header.at(28), 24) << "bits per pixel";
}

TEST_F(SeriesFolder, namesThePicturesForTheGame) {
    QStringList names;
    for (int n = 1; n <= kPhotosPerSeries; ++n) {
        names << QStringLiteral("Mormors have %1").arg(n);
        Choices()[n - 1].name = names.last();
    }
    // Picture 5 has no name; the names file must keep its place with an empty entry so later names
    // stay with their pictures.
    Choices()[4].name.clear();
    names[4].clear();
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(ReadPictureNames(result.folder + u'/'), names);
}

// Columns four photo pixels wide, black and white in turn: at 200 pixels from 800 each column is
// one pixel, at 100 two columns make one grey pixel, and a 100-pixel picture blown up stays grey.
TEST_F(SeriesFolder, picturesAtTwiceThePixelsAreCutFromThePhoto) {
    // x / 4 chooses the colour, so columns 0 to 3 are black, 4 to 7 white, and so on across 800
    // pixels.
    QImage stripes(800, 800, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, (x / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // The helper only supplies a path in the photos folder; save then replaces its text with the
    // PNG.
    const QString path = WriteTextFile(QStringLiteral("striber.png"));
    ASSERT_TRUE(stripes.save(path));
    // Photo 3, so card picture 3 and its sharp copy come from the stripes.
    Choices()[2].path = path;
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();

    // The largest grey step between neighbouring pixels across the middle row: near 255 when the
    // stripes stay sharp, small when they were averaged to grey.
    const auto contrast = [](const QImage& picture) {
        const int y = picture.height() / 2;
        int most = 0;
        for (int x = 1; x < picture.width(); ++x)
            most = std::max(most,
                            std::abs(qGray(picture.pixel(x, y)) - qGray(picture.pixel(x - 1, y))));
        return most;
    };
    const QString folder = result.folder + u'/';
    const QImage plain = LoadBitmapFile(folder + CardPictureFileName(3));
    const QImage sharp = LoadBitmapFile(folder + CardPictureFileName(3, true));
    EXPECT_EQ(plain.size(), QSize(100, 100));
    // 800 into 100 puts 8 photo pixels, two stripes, in each card pixel, so every pixel comes out
    // mid grey and neighbours hardly differ.
    EXPECT_LT(contrast(plain), 64) << "two columns to a pixel";
    EXPECT_EQ(sharp.size(), QSize(200, 200));
    // 800 into 200 puts 4 photo pixels, one stripe, in each card pixel, so neighbours swing
    // between black and white.
    EXPECT_GT(contrast(sharp), 192) << "one column to a pixel";
    for (int file = 1; file <= 2 * kPhotosPerSeries; ++file) {
        // Each of the 24 files has a sharp copy at twice its side.
        const int side = file <= kPhotosPerSeries ? 2 * kLargePictureSide : 2 * kSmallPictureSide;
        EXPECT_EQ(LoadBitmapFile(folder + CardPictureFileName(file, true)).size(),
                  QSize(side, side))
            << file;
    }
}

TEST_F(SeriesFolder, newFolderIsOpenToOthersAsTheUmaskSays) {
    // The umask is set just for the write and restored before any assertion, so a failure can't
    // leave it changed for later tests.
    const mode_t old = ::umask(022);
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    ::umask(old);
    ASSERT_TRUE(result.Ok());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(result.folder).constData(), &info), 0);
    // 0777 with umask 022 removed is 0755, so the folder's mode follows the umask.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

struct BadPhotoCase {
    const char* name;
    int photo; // 1..12
    // Missing: a path with no file; Folder: a folder in place of a file; Text: a file holding no
    // picture.
    enum { Missing, Folder, Text } kind;
};

void PrintTo(const BadPhotoCase& c, std::ostream* out) {
    *out << c.name;
}

class BadPhoto : public SeriesFolder, public testing::WithParamInterface<BadPhotoCase> {};

TEST_P(BadPhoto, leavesNothingBehindAndNamesTheFile) {
    const BadPhotoCase& c = GetParam();
    // A reference, so the switch below changes the very choice the write uses.
    QString& path = Choices()[c.photo - 1].path;
    switch (c.kind) {
    case BadPhotoCase::Missing:
        path += QStringLiteral(".gone");
        break;
    case BadPhotoCase::Folder:
        path = QDir::tempPath();
        break;
    case BadPhotoCase::Text:
        path = WriteTextFile(QStringLiteral("notes.jpg"));
        break;
    }
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    EXPECT_FALSE(result.Ok());
    // The error must name both the file path and the picture's label, numbered from 1, so the user
    // can find the photo.
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QStringLiteral("Billede %1").arg(c.photo)))
        << result.error.toStdString();
    // This also covers a temporary folder under a hidden name.
    EXPECT_EQ(Entries(), QStringList()) << "no folder, hidden or not, is left";
}

INSTANTIATE_TEST_SUITE_P(Photos, BadPhoto,
                         testing::Values(BadPhotoCase{"missing in the middle", 6,
                                                      BadPhotoCase::Missing},
                                         BadPhotoCase{"a folder", 7, BadPhotoCase::Folder},
                                         BadPhotoCase{"no picture, last", 12, BadPhotoCase::Text},
                                         BadPhotoCase{"no picture, first", 1, BadPhotoCase::Text}));

class PhotoCount : public SeriesFolder, public testing::WithParamInterface<int> {};

TEST_P(PhotoCount, otherThanTwelveIsRefused) {
    const int count = GetParam();
    // Trims from the end, or repeats the first choice, until there are count choices, so only the
    // count differs from a good set.
    while (Choices().size() > count)
        Choices().removeLast();
    while (Choices().size() < count)
        Choices().append(Choices().first());
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    EXPECT_FALSE(result.Ok());
    // The error must quote the count it got, for example 13 when one photo too many is given.
    EXPECT_TRUE(result.error.contains(QStringLiteral("præcis 12 billeder, ikke %1").arg(count)))
        << result.error.toStdString();
    EXPECT_EQ(Entries(), QStringList());
}

// Counts on both sides of twelve, from none to twice as many.
INSTANTIATE_TEST_SUITE_P(Counts, PhotoCount, testing::Values(0, 1, 11, 13, 24));

TEST_F(SeriesFolder, badNameIsRefusedBeforeAnythingIsWritten) {
    EXPECT_FALSE(Write(QStringLiteral("snd")).Ok());
    EXPECT_FALSE(Write(QStringLiteral("a/b")).Ok());
    EXPECT_EQ(Entries(), QStringList());
}

// An existing series, "Familie", whose bil1.bmp is the old picture.
class ExistingFolder : public SeriesFolder {
protected:
    void SetUp() override {
        SeriesFolder::SetUp();
        ASSERT_TRUE(QDir(ProgramDir()).mkdir(QStringLiteral("Familie")));
        // The old bil1.bmp holds plain text, so its bytes show whether the folder was replaced.
        ASSERT_TRUE(WriteFile(OldFile(), "the old series"));
    }
    QString OldFile() const { return ProgramDir() + QStringLiteral("Familie/bil1.bmp"); }
    QByteArray OldFileBytes() const {
        QFile file(OldFile());
        // An empty array when the file can't be opened, for example because it is gone.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ExistingFolder, onlyASeriesNameFindsOne) {
    ASSERT_TRUE(QDir(ProgramDir()).mkdir(QStringLiteral("snd")));
    ASSERT_TRUE(QDir(ProgramDir()).mkdir(QStringLiteral("Familie/Hund")));
    // The folder "snd", a folder inside a series, the dot names and the empty name all give no
    // series, even where a folder of that name exists.
    for (const char* name : {"snd", "SND", "..", ".", "Familie/Hund", ""})
        EXPECT_EQ(ExistingSeriesFolder(ProgramDir(), QString::fromUtf8(name)), QString()) << name;
}

TEST_F(ExistingFolder, isRefusedWithoutReplacing) {
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(OldFileBytes(), "the old series");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
}

TEST_F(ExistingFolder, isFoundWhateverTheCaseOfItsAsciiLetters) {
    // The match ignores the case of ASCII letters and returns the name as it is on disk.
    EXPECT_EQ(ExistingSeriesFolder(ProgramDir(), QStringLiteral("FAMILIE")),
              QStringLiteral("Familie"));
    // "familie" finds the existing "Familie", so under the default Refuse the write fails and
    // nothing is added.
    EXPECT_FALSE(Write(QStringLiteral("familie")).Ok());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
}

TEST_F(ExistingFolder, isReplacedWholeUnderItsOwnName) {
    // A replacement asked for as "FAMILIE" keeps the folder's name on disk, "Familie".
    const SeriesWriteResult result = Write(QStringLiteral("FAMILIE"), ExistingSeries::Replace);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.folder, ProgramDir() + QStringLiteral("Familie"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")}) << "the old one is gone";
    // The text file at bil1.bmp is now a 100-pixel bitmap.
    EXPECT_EQ(Picture(QStringLiteral("Familie"), 1).size(), QSize(100, 100));
    // 49 files: 24 pictures, each with a sharp copy, plus the names file.
    EXPECT_EQ(QDir(result.folder).entryList(QDir::Files).size(), 24 * 2 + 1)
        << "each picture at two sizes, and the names";
}

TEST_F(ExistingFolder, survivesAFailedReplacement) {
    // Photo 6 is a text file, so the replacement fails partway through the photos.
    Choices()[5].path = WriteTextFile(QStringLiteral("notes.png"));
    const SeriesWriteResult result = Write(QStringLiteral("Familie"), ExistingSeries::Replace);
    EXPECT_FALSE(result.Ok());
    // After the failure, the old folder and its bytes are untouched and no other folder is left.
    EXPECT_EQ(OldFileBytes(), "the old series");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
}

TEST_F(SeriesFolder, aFileOfThatNameIsNeverReplaced) {
    ASSERT_TRUE(WriteFile(ProgramDir() + QStringLiteral("Top.lst"), "scores"));
    // A plain file with a series-like name is not a folder to replace, even with Replace asked.
    EXPECT_FALSE(Write(QStringLiteral("Top.lst"), ExistingSeries::Replace).Ok());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Top.lst")});
}

TEST_F(SeriesFolder, aLinkToAFolderIsNeverEmptied) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(WriteFile(elsewhere.filePath(QStringLiteral("keep.txt")), "keep"));
    // "Familie" in the program folder is a symbolic link to another folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), ProgramDir() + QStringLiteral("Familie")));
    EXPECT_FALSE(Write(QStringLiteral("Familie"), ExistingSeries::Replace).Ok());
    // Replace must not empty the folder the link points to.
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("keep.txt"))));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
}

// --- A disk that is full or a folder that may not be written: the message says so, not the
// photo's fault. Each case runs in a child process: one mounts a small file system of its own,
// one takes an ordinary account. Both need root and are skipped without it. ---

struct DiskCase {
    const char* name;
    enum { FullDisk, WriteProtected } kind;
    // The text the error must contain.
    const char* message;
};

void PrintTo(const DiskCase& c, std::ostream* out) {
    *out << c.name;
}

// The exit status a child gives when prepare failed; the parent then skips the test.
constexpr int kCannotPrepare = 77;
// The exit status a child gives when the place still held entries after the write.
constexpr int kLeftSomething = 3;

struct ChildWrite {
    QString error;
    bool leftNothing; // the place was empty after the write, as the child saw it
};
// The user and group id that the write-protected case switches to.
constexpr uid_t kOrdinaryAccount = 65534;

class DiskProblem : public SeriesFolder, public testing::WithParamInterface<DiskCase> {
protected:
    // Writes the series into `place` in a child process that `prepare`s itself first; what came
    // of it, or std::nullopt when the child could not prepare itself.
    std::optional<ChildWrite> WriteInChild(const QString& place,
                                           const std::function<bool()>& prepare) {
        // The child sends its error text to the parent through this pipe.
        int pipe[2];
        if (::pipe(pipe) != 0)
            return std::nullopt;
        const pid_t pid = ::fork();
        // The child runs in a copy of the test process, so it has the fixture's photos and
        // choices.
        if (pid == 0) {
            ::close(pipe[0]);
            // _exit rather than exit, so the child runs no exit handlers or static destructors of
            // the copied test process.
            if (!prepare())
                ::_exit(kCannotPrepare);
            const QByteArray error = WriteSeries(place + u'/', QStringLiteral("Familie"), Choices(),
                                                 ExistingSeries::Refuse)
                                         .error.toUtf8();
            // A short write counts as a failure, giving exit status 1.
            const bool sent = ::write(pipe[1], error.constData(), error.size()) == error.size();
            // Checked in the child: in the full-disk case the small file system is mounted only in
            // the child's mount namespace, so the parent would see the folder beneath it instead.
            const bool empty =
                QDir(place).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            ::_exit(!sent ? 1 : empty ? 0 : kLeftSomething);
        }
        ::close(pipe[1]);
        QByteArray error;
        char buffer[512];
        // The parent has closed its write end, so read returns 0 once the child's end closes at
        // exit, and the loop ends.
        for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            error.append(buffer, got);
        ::close(pipe[0]);
        int status = 0;
        // A failed wait, a death by signal or the prepare status gives std::nullopt. When fork
        // failed (pid < 0), no child holds the write end, so the read loop ends at once and this
        // line is reached.
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) == kCannotPrepare)
            return std::nullopt;
        // leftNothing is false only for kLeftSomething.
        return ChildWrite{QString::fromUtf8(error), WEXITSTATUS(status) != kLeftSomething};
    }
};

TEST_P(DiskProblem, namesTheFolderAndTheCause) {
    const DiskCase& c = GetParam();
    // Mounting and switching to another account both need root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small disk and to take another account";
    // Root makes this folder, so the ordinary account can't write into it.
    const QString place = ProgramDir() + QStringLiteral("spil");
    ASSERT_TRUE(QDir().mkdir(place));
    const QByteArray placeName = QFile::encodeName(place);
    std::optional<ChildWrite> written;
    if (c.kind == DiskCase::FullDisk) {
        // Room for the first photo's pictures, not for all.
        written = WriteInChild(place, [&placeName] {
            // A new mount namespace with all mounts made private, so the tmpfs is not seen outside
            // the child; then a 400 KiB tmpfs is mounted over the place.
            return ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", placeName.constData(), "tmpfs", 0, "size=400k") == 0;
        });
    } else {
        // The photos stay readable to the ordinary account, the folder is root's own.
        ASSERT_EQ(::chmod(QFile::encodeName(ProgramDir()).constData(), 0755), 0);
        // 0755 on the program folder and on the photos' folder lets the other account reach the
        // place and read the photos.
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(Choices()[0].path).path()).constData(), 0755),
                  0);
        written = WriteInChild(place, [] {
            // Groups first, then group, then user: once the user id is no longer root, setgroups
            // and setgid would be refused.
            return ::setgroups(0, nullptr) == 0 && ::setgid(kOrdinaryAccount) == 0 &&
                   ::setuid(kOrdinaryAccount) == 0;
        });
    }
    if (!written)
        GTEST_SKIP() << "the child could not "
                     << (c.kind == DiskCase::FullDisk ? "mount" : "take an ordinary account");
    const std::string error = written->error.toStdString();
    EXPECT_TRUE(written->error.contains(QString::fromUtf8(c.message))) << error;
    EXPECT_TRUE(written->error.contains(place)) << error;
    // The photos are named foto1.png to foto12.png, so naming any of them in the error would put
    // "foto" in it.
    EXPECT_FALSE(written->error.contains(QStringLiteral("foto"))) << "no photo is at fault";
    EXPECT_TRUE(written->leftNothing) << "no folder, hidden or not, is left";
}

INSTANTIATE_TEST_SUITE_P(Folders, DiskProblem,
                         testing::Values(DiskCase{"full disk", DiskCase::FullDisk,
                                                  "ikke plads nok på disken"},
                                         DiskCase{"write-protected folder",
                                                  DiskCase::WriteProtected, "er skrivebeskyttet"}),
                         [](const testing::TestParamInfo<DiskCase>& info) {
                             // Fixed names, since the case names hold a blank and a hyphen that
                             // gtest does not allow in a test name.
                             return info.param.kind == DiskCase::FullDisk
                                        ? std::string("FullDisk")
                                        : std::string("WriteProtected");
                         });

} // namespace
