// The main window's background music.

#include "game/Playlist.h"
#include "game/vend.h"

#include "platform/MediaPlayer.h"
#include "platform/MessageBoxes.h"
#include "series/SeriesFolders.h"

#include <QFileInfo>
#include <QPushButton>

namespace {

// Stops the player, so that no audio thread stays; with nothing open there is nothing to stop.
void StopPlayer(MediaPlayer& player) {
    try {
        player.Stop();
    } catch (const MediaPlayerError&) {
    }
}

} // namespace

void TForm1::BitBtn14Click() {
    ShowMusicSwitchedOn(true);
    GameState.MusicOn = true;
    m_random.Reseed(TimeOfDaySeed());
    // The first track is a random one; the playlist goes on from MusicTrack all the same.
    const int track = m_random.Draw(kMusicTrackCount);
    m_trackFailures = TrackFailures();
    m_trackFailures.Playing(track);
    PlayMusic(MusicTrackName(track));
    BitBtn7->setToolTip(NowPlayingHint(track));
}

void TForm1::BitBtn7Click() {
    ShowMusicSwitchedOn(false);
    StopPlayer(*MediaPlayer1);
    GameState.MusicOn = false;
}

void TForm1::MediaPlayer1Notify() {
    // A track that could not be played ends with a failure: the playlist goes on all the same,
    // until every track has failed. The music then stays on and silent, as after a failed open.
    const MediaPlayer::NotifyResult result = MediaPlayer1->NotifyValue();
    if (result == MediaPlayer::NotifyResult::Successful ||
        result == MediaPlayer::NotifyResult::Failure) {
        if (result == MediaPlayer::NotifyResult::Successful)
            m_trackFailures.Ended();
        const bool everyTrackFailed =
            result == MediaPlayer::NotifyResult::Failure && m_trackFailures.Failed();
        GameState.MusicTrack = NextMusicTrack(GameState.MusicTrack);
        // Closing the finished track and opening the next must not advance the playlist too.
        MediaPlayer1->SetNotify(false);
        if (everyTrackFailed && GameState.MusicOn) {
            ShowMusicError();
        } else {
            m_trackFailures.Playing(GameState.MusicTrack);
            PlayMusic(MusicTrackName(GameState.MusicTrack));
        }
    }
    BitBtn7->setToolTip(NowPlayingHint(GameState.MusicTrack));
}

void TForm1::PlayMusic(const QString& trackName) {
    if (!GameState.MusicOn)
        return;
    const QString& dataDir = GameState.Folders.DataDir;
    const QString soundFolder =
        FindEntryIgnoringAsciiCase(dataDir, QStringLiteral("snd"), EntryKind::Folder);
    MediaPlayer1->SetDeviceType(MediaPlayer::DeviceType::AutoSelect);
    MediaPlayer1->SetFileName(dataDir + soundFolder + u'/' + trackName + QStringLiteral(".mid"));
    if (!QFileInfo::exists(MediaPlayer1->FileName())) {
        ShowPlainMessage(tr("%1 er ikke fundet").arg(MediaPlayer1->FileName()));
        GameState.MusicOn = false;
        ShowMusicSwitchedOn(false);
        StopPlayer(*MediaPlayer1);
        return;
    }
    try {
        MediaPlayer1->SetWait(true);
        MediaPlayer1->Open();
        MediaPlayer1->Play();
        MediaPlayer1->SetNotify(true);
    } catch (const MediaPlayerError&) {
        ShowMusicError();
    }
}

// The player's error in the error dialog.
void TForm1::ShowMusicError() {
    ShowErrorDialog(tr("ErrorCode: %1").arg(MediaPlayer1->Error()) + QStringLiteral("\r\n") +
                    MediaPlayer1->ErrorMessage());
}

// Exactly one of the two music buttons shows: the one that switches the music the other way.
void TForm1::ShowMusicSwitchedOn(bool on) {
    BitBtn14->setVisible(!on);
    BitBtn14->setEnabled(!on);
    BitBtn7->setVisible(on);
    BitBtn7->setEnabled(on);
    MediaPlayer1->SetEnabled(on);
}
