#pragma once

#include <QString>

// The background music: seven tracks, mus0.mid to mus6.mid, in the sound folder beside the
// program, played one after another in an endless cycle.

constexpr int kMusicTrackCount = 7;

// The track after `track`; after the last comes the first.
inline int NextMusicTrack(int track) {
    return (track + 1) % kMusicTrackCount;
}

// "mus" and the track's number: the name of its file without folder and extension.
inline QString MusicTrackName(int track) {
    return QStringLiteral("mus") + QString::number(track);
}

// The hint of the music-off button while track `track` plays.
inline QString NowPlayingHint(int track) {
    return QStringLiteral("Nu spiller: ") + MusicTrackName(track) + QStringLiteral(".mid");
}
