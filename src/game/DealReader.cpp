#include "game/DealReader.h"

#include "series/PictureNames.h"
#include "series/SeriesFolders.h"

#include <map>

void ReadDealPictures(const DealRequest& request, const DealReading& reading) {
    // The program folder may hold thousands of entries: it is looked through once a deal.
    const SeriesLocation series = FindSeriesFolder(request.seriesRoots, request.seriesName);
    std::map<int, CardPicture> read;
    for (int card = 1; card <= kCardCount; ++card) {
        if (reading.cancelled())
            return;
        const int fileNumber = request.fileNumbers[card];
        if (fileNumber == 0)
            continue; // out of play on a board of fewer pairs
        auto [picture, isNew] = read.try_emplace(fileNumber);
        if (isNew) {
            picture->second =
                LoadCardPicture(CardPicturePath(series.root, series.folder, fileNumber),
                                CardPicturePath(series.root, series.folder, fileNumber, true),
                                request.screenRatio, request.shownSize);
        }
        if (picture->second.shown.isNull()) {
            reading.failed(card);
            return;
        }
        reading.cardRead(card, picture->second);
    }
    reading.done(ReadPictureNames(series.root + series.folder + u'/'));
}

DealReader::DealReader(QObject* parent)
    : QObject(parent) {
    // One picture decoded at a time keeps the memory of a deal of large pictures bounded.
    m_readers.setMaxThreadCount(1);
}

DealReader::~DealReader() {
    m_cancelled->store(true);
    m_readers.waitForDone();
}

void DealReader::Start(const DealRequest& request) {
    m_busy = true;
    // The reading's words are queued to this object, whose destructor waits for the reading
    // to end: none arrives at an object that is gone.
    DealReading reading;
    reading.cardRead = [this](int card, const CardPicture& picture) {
        QMetaObject::invokeMethod(
            this, [this, card, picture] { emit CardRead(card, picture); }, Qt::QueuedConnection);
    };
    reading.failed = [this](int card) {
        QMetaObject::invokeMethod(
            this,
            [this, card] {
                m_busy = false;
                emit Failed(card);
            },
            Qt::QueuedConnection);
    };
    reading.done = [this](const QStringList& names) {
        QMetaObject::invokeMethod(
            this,
            [this, names] {
                m_busy = false;
                emit Done(names);
            },
            Qt::QueuedConnection);
    };
    reading.cancelled = [cancelled = m_cancelled] { return cancelled->load(); };
    m_readers.start([request, reading] { ReadDealPictures(request, reading); });
}
