#pragma once

#include <QCoreApplication>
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
    return QCoreApplication::translate("Playlist", "Nu spiller: %1")
        .arg(MusicTrackName(track) + QStringLiteral(".mid"));
}

// Which tracks have failed to play since a track last played to its end. A failed track moves
// the playlist on, but once every track has failed the music stops rather than cycle through
// them for ever.
class TrackFailures {
public:
    // A play of `track` begins.
    void Playing(int track) { m_playing = track; }
    // The track playing played to its end.
    void Ended() { m_failed = 0; }
    // The track playing failed; true when every track has now failed.
    bool Failed() {
        m_failed |= 1U << m_playing;
        return m_failed == kEveryTrack;
    }

private:
    static constexpr unsigned kEveryTrack = (1U << kMusicTrackCount) - 1;
    int m_playing = 0;
    unsigned m_failed = 0; // one bit for each track
};
