#pragma once

#include "game/SlotLayout.h"
#include "platform/CardPicture.h"
#include "platform/FileJob.h"

#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

#include <array>
#include <functional>

// What a deal reads, copied from the window before its reading starts.
struct DealRequest {
    QStringList seriesRoots; // the folders that hold series, the one that wins first
    QString seriesName;      // as listed (upper case)
    std::array<int, kCardCount + 1> fileNumbers{}; // the picture file of card 1..24; 0: none
    qreal screenRatio = 1;
    QSize shownSize; // the most of a picture that a slot shows
};

// What the reading tells, in the order it happens.
struct DealReading {
    // Card `card` has its picture; a picture on two cards is read once.
    std::function<void(int card, const CardPicture& picture)> cardRead;
    // Card `card`'s picture could not be read; nothing more is read.
    std::function<void(int card)> failed;
    // Every card has its picture; the series names its pictures so.
    std::function<void(const QStringList& pictureNames)> done;
    // Asked between two pictures: true ends the reading without another word.
    std::function<bool()> cancelled;
};

// Finds the series folder and reads the pictures of cards 1 to 24 in order, then the series'
// picture names. Touches no widget, so it runs on any thread.
void ReadDealPictures(const DealRequest& request, const DealReading& reading);

// Reads a deal's pictures on a thread of its own, so the window answers however large the
// pictures are and however many entries the program folder holds. Its signals arrive on the
// window's thread, one for each card and then one that ends the reading. Only the latest deal
// is told: a deal started while another is read ends the other's reading unseen.
class DealReader : public QObject {
    Q_OBJECT
public:
    explicit DealReader(QObject* parent);
    // Waits for the picture being read, if any; the rest is not read.
    ~DealReader() override;

    void Start(const DealRequest& request);
    bool Busy() const { return m_reading.Busy(); }

signals:
    void CardRead(int card, const CardPicture& picture);
    void Failed(int card);
    void Done(const QStringList& pictureNames);

private:
    // Not Qt's shared pool: painting shares large fills out to that one, and would wait here.
    // One picture decoded at a time keeps the memory of a deal of large pictures bounded.
    QThreadPool m_readers;
    LatestFileJob m_reading{this, &m_readers};
};
