// The deal's reading off the window's thread: each card's picture in order, then one end, and
// of deals started one after another only the latest is told.

#include "game/DealReader.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Picture file n is a plain colour whose red is n * 10, so a card tells which file it shows.
int FileShown(const CardPicture& picture) {
    return qRed(picture.shown.pixel(0, 0)) / 10;
}

using FileNumbers = std::array<int, kCardCount + 1>;

// Card c shows file c, or file 25 - c when `backwards`.
FileNumbers Files(bool backwards) {
    FileNumbers files{};
    for (int card = 1; card <= kCardCount; ++card)
        files[card] = backwards ? kCardCount + 1 - card : card;
    return files;
}

constexpr int kMissingFile = 99;

} // namespace

Q_DECLARE_METATYPE(FileNumbers)

class TestDealReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString series = m_dir.path() + QStringLiteral("/Dyr/");
        QVERIFY(QDir().mkpath(series));
        for (int file = 1; file <= kCardCount; ++file) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(qRgb(file * 10, 0, 0));
            QVERIFY(picture.save(series + QStringLiteral("bil%1.bmp").arg(file), "BMP"));
        }
    }

    void onlyTheLatestDealIsTold_data() {
        QTest::addColumn<QList<FileNumbers>>("deals"); // started one right after another
        QTest::addColumn<QList<int>>("filesShown");    // by cards 1, 2, ... as told
        QTest::addColumn<int>("failedCard");           // 0: the reading ended in Done
        QList<int> forwards, backwards, firstFour;
        for (int card = 1; card <= kCardCount; ++card) {
            forwards << card;
            backwards << kCardCount + 1 - card;
        }
        firstFour = forwards.mid(0, 4);
        FileNumbers missingFifth = Files(false);
        missingFifth[5] = kMissingFile;

        QTest::newRow("one deal: every card, then its end")
            << QList<FileNumbers>{Files(false)} << forwards << 0;
        QTest::newRow("a picture missing: the cards before it, then the failure")
            << QList<FileNumbers>{missingFifth} << firstFour << 5;
        QTest::newRow("a second deal while one is read: only the second")
            << QList<FileNumbers>{Files(false), Files(true)} << backwards << 0;
        QTest::newRow("a deal after a failing one: only the later, whole")
            << QList<FileNumbers>{missingFifth, Files(true)} << backwards << 0;
        QTest::newRow("a failing deal after a whole one: only its failure")
            << QList<FileNumbers>{Files(true), missingFifth} << firstFour << 5;
    }

    void onlyTheLatestDealIsTold() {
        QFETCH(QList<FileNumbers>, deals);
        QFETCH(QList<int>, filesShown);
        QFETCH(int, failedCard);
        QObject window;
        DealReader reader(&window);
        QList<int> cards, files;
        connect(&reader, &DealReader::CardRead, &window, [&](int card, const CardPicture& picture) {
            cards << card;
            files << FileShown(picture);
        });
        QSignalSpy failed(&reader, &DealReader::Failed);
        QSignalSpy done(&reader, &DealReader::Done);
        for (const FileNumbers& files : deals) {
            DealRequest request;
            request.seriesRoots = {m_dir.path() + u'/'};
            request.seriesName = QStringLiteral("DYR");
            request.fileNumbers = files;
            request.shownSize = QSize(8, 8);
            reader.Start(request);
        }
        QVERIFY(reader.Busy());
        QTRY_VERIFY_WITH_TIMEOUT(!reader.Busy(), 10000);
        QTest::qWait(50); // nothing more comes from an earlier deal

        QList<int> inOrder;
        for (int card = 1; card <= filesShown.size(); ++card)
            inOrder << card;
        QCOMPARE(cards, inOrder);
        QCOMPARE(files, filesShown);
        QCOMPARE(failed.size(), failedCard == 0 ? 0 : 1);
        QCOMPARE(done.size(), failedCard == 0 ? 1 : 0);
        if (failedCard != 0)
            QCOMPARE(failed.first().first().toInt(), failedCard);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestDealReader)
#include "test_deal_reader.moc"
