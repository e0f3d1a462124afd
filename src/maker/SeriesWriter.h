#pragma once

#include "maker/PhotoPicture.h"

#include <QList>
#include <QString>

#include <functional>

// Writes a picture series folder from twelve photos: bil1.bmp..bil12.bmp at 100x100 and
// bil13.bmp..bil24.bmp at 80x80, picture n and n + 12 from photo n, each also at twice the pixels
// (bil1@2x.bmp..), and the pictures' names in navne.txt. The folder appears whole or not at all:
// it is written as a hidden folder beside its place and renamed into place at the end.

constexpr int kPhotosPerSeries = 12;
constexpr int kLargePictureSide = 100;
constexpr int kSmallPictureSide = 80;

struct PhotoChoice {
    QString path;
    SquareCut cut;
    QString name; // what the photo shows, for a screen reader; may be empty

    bool operator==(const PhotoChoice&) const = default;
};

enum class ExistingSeries { Refuse, Replace };

struct SeriesWriteResult {
    QString folder; // the series folder's full path on success
    QString error;  // what went wrong, in Danish, naming the file at fault; empty on success

    bool Ok() const { return error.isEmpty(); }
};

// The name on disk of the series folder of `programDir` that the chooser lists as `name` (the
// ASCII letters' case aside), or an empty text when there is none.
QString ExistingSeriesFolder(const QString& programDir, const QString& name);

// Writes the series `name` into `programDir` (ending with '/'). An existing series of that name
// is refused or replaced as `existing` says; a replaced series is swapped for the new one in one
// step, so there is no moment without either. The series remembers `photoFolder`, the folder its
// photos were chosen from, for the maker. Calls `photoDone` with 1..12 as each photo is done.
// On failure nothing is left behind and an existing series is untouched.
SeriesWriteResult WriteSeries(const QString& programDir, const QString& name,
                              const QList<PhotoChoice>& photos, ExistingSeries existing,
                              const QString& photoFolder = {},
                              const std::function<void(int photosDone)>& photoDone = {});
