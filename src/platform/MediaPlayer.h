#pragma once

#include "platform/MediaPlayerError.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class Synthesizer;
#include <optional>
#include <vector>

// Plays one MIDI file at a time through FluidSynth with a General MIDI SoundFont, as the main
// window's media-player control.
//
// Commands: Open, Play and Stop. The notice setting applies to the next command only; a play
// requests a completion notice unless the setting was switched off for it, open and stop only
// when it was switched on for them. Each notice reaches Notify() once, later, through the event
// loop of the player's thread, with NotifyValue() set just before.
//
// A play cut short by another command reports Aborted (Superseded when the command is a new
// play) if that command requests a notice itself; otherwise the play's notice lapses. A play
// that never gets going (FluidSynth drops the file, or no tick of it comes within two seconds)
// ends with a Failure notice instead of its end, and sets the error code ErrPlayStalled.
//
// The player plays on the MIDI channels 0 to 15 of a Synthesizer, which it may share with the
// game's sounds. FluidSynth is loaded at the first open, unless the sounds have loaded it; until
// then the player costs nothing. The SoundFont is loaded only once an audio output is open. A
// failed open and a stop let the audio output and its thread go, unless the sounds hold them.
// Stop and Open never wait for FluidSynth to work through the events of a track, nor for the
// sounds' loading of the synthesizer: an open during it succeeds once the track is read and
// checked, and a play then starts when the loading has ended, or ends with a Failure notice
// (and the synthesizer's error code) when the synthesizer could not be started.
//
// A failed Open or Stop throws a MediaPlayerError; a failed Play only sets the error code.
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    enum class DeviceType { AutoSelect };
    enum class NotifyResult { Successful, Superseded, Aborted, Failure };
    Q_ENUM(NotifyResult)

    // Where the sound goes: to the machine's audio output, or nowhere until RenderOffline asks
    // for it (for tests, which need no sound card).
    enum class Output { AudioDevice, Offline };

    // Error codes; 0 is success.
    static constexpr int NoError = 0;
    static constexpr int ErrFileNotFound = 1;
    static constexpr int ErrInvalidFile = 2;
    static constexpr int ErrNoSoundFont = 3;
    static constexpr int ErrSoundFontFailed = 4;
    static constexpr int ErrSynthFailed = 5;
    static constexpr int ErrNoAudioOutput = 6;
    static constexpr int ErrNotOpen = 7;
    static constexpr int ErrPlayFailed = 8;
    static constexpr int ErrNoSynthLibrary = 9;
    static constexpr int ErrFileUnreadable = 10;
    static constexpr int ErrFileTooLarge = 11;
    static constexpr int ErrTrackTooLong = 12;
    static constexpr int ErrTrackSilent = 13;
    static constexpr int ErrTrackWithoutNotes = 14;
    static constexpr int ErrPlayStalled = 15;

    // The largest track file read: far above any song, the shipped ones are a few kB.
    static constexpr qint64 MaxTrackBytes = 1 << 20;
    // A play that has not ticked by then never will.
    static constexpr int StallMilliseconds = 2000;
    // The longest track played, and the longest silence in it (MidiTiming tells how it is
    // measured): a track that only ends after days would hold the playlist up for good.
    static constexpr double MaxTrackSeconds = 3600;
    static constexpr double MaxSilenceSeconds = 60;

    static constexpr int SampleRate = 44100; // as the synthesizer's
    static constexpr const char* DefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

    explicit MediaPlayer(QObject* parent = nullptr);
    MediaPlayer(Output output, const QString& soundFontPath, QObject* parent = nullptr);
    // With the FluidSynth library of that name (for dlopen) in place of the usual one.
    MediaPlayer(Output output, const QString& soundFontPath, const char* synthLibrary,
                QObject* parent = nullptr);
    // On a synthesizer shared with the sounds.
    explicit MediaPlayer(std::shared_ptr<Synthesizer> synthesizer, QObject* parent = nullptr);
    ~MediaPlayer() override;

    // MIDI files are the only kind, so automatic selection always picks the synthesizer.
    void SetDeviceType(DeviceType type);
    void SetFileName(const QString& path);
    QString FileName() const;
    // Open and Stop always complete before they return and Play always returns at once, so
    // the wait setting changes nothing here.
    void SetWait(bool wait);
    void SetNotify(bool notify);

    // Closes what is open, then opens the file named by FileName(). Fails when the file is
    // missing, unreadable, larger than MaxTrackBytes or no Standard MIDI File that FluidSynth
    // plays, when it has no notes, lasts longer than MaxTrackSeconds or is silent for longer
    // than MaxSilenceSeconds, when FluidSynth or the SoundFont is missing or cannot be loaded,
    // and when no audio output can be opened.
    void Open();
    // Starts the opened track at its beginning and returns at once.
    void Play();
    // Stops the track. Fails when nothing is open.
    void Stop();

    int Error() const;
    QString ErrorMessage() const;
    NotifyResult NotifyValue() const;

    // The player is enabled while the music is on; this has no effect on playback.
    void SetEnabled(bool enabled);
    bool IsEnabled() const;

    // The synthesizer the player plays on, for the sounds to share.
    std::shared_ptr<Synthesizer> SharedSynthesizer() const;

    // Offline output only: renders the next `frames` stereo frames, interleaved left and
    // right, and moves the track on by as much.
    std::vector<float> RenderOffline(int frames);

signals:
    void Notify();

private:
    struct Playback;

    bool TakeNotify(bool byDefault);
    MediaPlayerError Failure(int code) const;
    QString ErrorText(int code) const;
    void RequireOpen() const;
    QByteArray ReadTrack() const;
    bool StartSynthesizer();
    void OnSynthesizerFree();
    void ForgetSynthesizerWait();
    void StartPlayback(bool notify);
    void Interrupt(bool commandNotifies, NotifyResult report);
    void EndPlayback();
    void Succeed(bool notify);
    void Fail(bool notify, const MediaPlayerError& error);
    void PostNotice(NotifyResult result);
    void Deliver(NotifyResult result);
    void OnPlayEnded(quint64 play, NotifyResult result);
    void OnWatchdog();

    std::shared_ptr<Synthesizer> m_synthesizer;
    QString m_fileName;
    std::optional<bool> m_notifyNext;
    bool m_enabled = true;
    int m_error = NoError;
    QString m_errorText;
    NotifyResult m_notifyValue = NotifyResult::Successful;

    QByteArray m_track; // the opened file, empty while nothing is open
    quint64 m_playCount = 0;
    bool m_playing = false; // a play runs whose end has not been seen
    bool m_playNotifies = false;
    bool m_synthesizerBusy = false;       // the open waits for another thread's start to end
    QTimer m_watchdog;                    // ends a play that does not tick
    std::unique_ptr<Playback> m_playback; // the play's fluid player, while one is made
};
