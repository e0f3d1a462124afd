/*
 * Reads the pictures of a deal's cards away from the window's thread. ReadDealPictures walks cards
 * 1 to 24 and decodes each distinct picture file once. It reports through the DealReading
 * callbacks. DealReader::Start runs it as a LatestFileJob on its one-thread pool. Each reported
 * card becomes a CardRead signal, and the ending becomes Failed or Done.
 */
#include "game/DealReader.h"

#include "series/PictureNames.h"
#include "series/SeriesFolders.h"

#include <map>

void ReadDealPictures(const DealRequest& request, const DealReading& reading) {
    // The program folder may hold thousands of entries: it is looked through once a deal.
    const SeriesLocation series = FindSeriesFolder(request.seriesRoots, request.seriesName);
    std::map<int, CardPicture> read;
    for (int card = 1; card <= kCardCount; ++card) {
        // Checked before each card: a stale reading stops between pictures and reports neither
        // failure nor done.
        if (reading.cancelled())
            return;
        const int fileNumber = request.fileNumbers[card];
        if (fileNumber == 0)
            continue; // out of play on a board of fewer pairs
        // Cards that share a file number reuse the first load. If cards 3 and 15 both hold file 7,
        // that file is decoded once.
        auto [picture, isNew] = read.try_emplace(fileNumber);
        if (isNew) {
            picture->second =
                LoadCardPicture(CardPicturePath(series.root, series.folder, fileNumber),
                                CardPicturePath(series.root, series.folder, fileNumber, true),
                                request.screenRatio, request.shownSize);
        }
        // A null shown image ends the reading at the first card that uses the file; no later card
        // is reported.
        if (picture->second.shown.isNull()) {
            reading.failed(card);
            return;
        }
        reading.cardRead(card, picture->second);
    }
    reading.done(ReadPictureNames(series.root + series.folder + u'/'));
}

namespace {

struct DealtCard {
    int card = 0;
    CardPicture picture;
};

// How a reading ended: a card whose picture could not be read, or the series' picture names.
struct DealEnding {
    int failedCard = 0;
    QStringList pictureNames;
};

} // namespace

DealReader::DealReader(QObject* parent)
    : QObject(parent) {
    m_readers.setMaxThreadCount(1);
}

DealReader::~DealReader() {
    m_reading.Forget();
    m_readers.waitForDone();
}

void DealReader::Start(const DealRequest& request) {
    m_reading.StartWith<DealtCard>(
        [request](const JobProgress<DealtCard>& progress) {
            DealEnding ending;
            DealReading reading;
            reading.cardRead = [&progress](int card, const CardPicture& picture) {
                progress.Report({card, picture});
            };
            // These callbacks write into the local ending, which is returned by value once
            // ReadDealPictures is done, so the references never outlive it.
            reading.failed = [&ending](int card) { ending.failedCard = card; };
            reading.done = [&ending](const QStringList& names) { ending.pictureNames = names; };
            reading.cancelled = [&progress] { return progress.Stale(); };
            ReadDealPictures(request, reading);
            return ending;
        },
        [this](const DealtCard& dealt) { emit CardRead(dealt.card, dealt.picture); },
        [this](auto result) {
            const DealEnding ending = result();
            // Card numbers start at 1, so a failedCard of 0 means every card was read.
            if (ending.failedCard != 0)
                emit Failed(ending.failedCard);
            else
                emit Done(ending.pictureNames);
        });
}
