#include "platform/MediaPlayer.h"

#include "platform/FluidSynthLibrary.h"
#include "platform/MidiFileCheck.h"
#include "platform/OutsideFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

// An object of FluidSynth's, deleted by the library's own function for it.
template <typename T> using FluidPtr = std::unique_ptr<T, void (*)(T*)>;

template <typename T> FluidPtr<T> NoFluidObject() {
    return FluidPtr<T>(nullptr, nullptr);
}

// FluidSynth's own choice of audio driver first, then the usual ones of a Linux desktop.
QByteArrayList DriverChoices(const FluidSynthApi& api, fluid_settings_t* settings) {
    QByteArrayList names;
    char* chosen = nullptr;
    if (api.fluid_settings_dupstr(settings, "audio.driver", &chosen) == FLUID_OK && chosen)
        names << chosen;
    api.fluid_free(chosen);
    for (const char* name : {"pulseaudio", "alsa"})
        if (!names.contains(name))
            names << name;
    return names;
}

} // namespace

// --- The FluidSynth objects ------------------------------------------------------------------

// One play of the opened file. Its fluid player calls back with it where the synthesizer
// renders: OnTick for each new tick, SendEvent for each event of the track.
struct MediaPlayer::Playback {
    const FluidSynthApi& api;
    fluid_synth_t* synth;
    MediaPlayer* owner;
    quint64 play;             // number of the play, to tell its end from a later play's
    int totalTicks = -1;      // read at the first tick, when the player has loaded the file
    std::atomic<bool> ticked; // set by the first tick
    bool endPosted = false;   // where the synthesizer renders only

    // Set to cancel the play: no event of it sounds after Cancel returns, and the rest of a long
    // burst of events is passed over at once. The lock is held while an event goes to the
    // synthesizer, so that Cancel can wait for the one in flight.
    std::atomic<bool> cancelled;
    std::mutex eventLock;

    FluidPtr<fluid_player_t> player; // last: it goes first, while what it calls back is whole

    Playback(const FluidSynthApi& api, fluid_synth_t* synth, MediaPlayer* owner, quint64 play)
        : api(api)
        , synth(synth)
        , owner(owner)
        , play(play)
        , ticked(false)
        , cancelled(false)
        , player(NoFluidObject<fluid_player_t>()) {}

    void Cancel() {
        cancelled = true;
        const std::lock_guard lock(eventLock);
    }

    static int SendEvent(void* data, fluid_midi_event_t* event) {
        auto* playback = static_cast<Playback*>(data);
        if (playback->cancelled)
            return FLUID_OK;
        const std::lock_guard lock(playback->eventLock);
        if (playback->cancelled)
            return FLUID_OK;
        return playback->api.fluid_synth_handle_midi_event(playback->synth, event);
    }

    // FluidSynth tells no end of a track (its player's status turns done only seconds after
    // the music has faded), so the end is the tick of the track's last event.
    static int OnTick(void* data, int tick) {
        auto* playback = static_cast<Playback*>(data);
        playback->ticked = true;
        if (playback->totalTicks < 0)
            playback->totalTicks =
                playback->api.fluid_player_get_total_ticks(playback->player.get());
        if (tick >= playback->totalTicks)
            playback->PostEnd(NotifyResult::Successful);
        return FLUID_OK;
    }

    // After each piece of sound: a player that is done has ended its play, with a failure when
    // it never ticked, as FluidSynth drops a file it cannot read.
    void AfterRender() {
        if (api.fluid_player_get_status(player.get()) == FLUID_PLAYER_DONE)
            PostEnd(ticked ? NotifyResult::Successful : NotifyResult::Failure);
    }

    // Only a post reaches the player from where the synthesizer renders.
    void PostEnd(NotifyResult result) {
        if (std::exchange(endPosted, true))
            return;
        MediaPlayer* target = owner;
        const quint64 number = play;
        QMetaObject::invokeMethod(
            target, [target, number, result] { target->OnPlayEnded(number, result); },
            Qt::QueuedConnection);
    }
};

struct MediaPlayer::Fluid {
    const FluidSynthApi& api;
    // Held while the synthesizer renders, which drives the fluid player and its callbacks, and
    // while the fluid player is replaced: FluidSynth allows neither at the same time.
    std::mutex render;
    // A command waits for the render lock: the audio thread leaves the lock to it rather than
    // take it again at once, as it would when its device takes sound without waiting.
    std::atomic<int> commandsWaiting = 0;
    FluidPtr<fluid_settings_t> settings;
    FluidPtr<fluid_synth_t> synth;
    QByteArrayList drivers;
    std::unique_ptr<Playback> playback;
    FluidPtr<fluid_audio_driver_t> driver;

    explicit Fluid(const FluidSynthApi& api)
        : api(api)
        , settings(NoFluidObject<fluid_settings_t>())
        , synth(NoFluidObject<fluid_synth_t>())
        , driver(NoFluidObject<fluid_audio_driver_t>()) {}

    // The audio thread ends first, without finishing the events of the play, then the objects
    // go in the reverse order of their making.
    ~Fluid() {
        if (playback)
            playback->Cancel();
        driver.reset();
        playback.reset();
        synth.reset();
        settings.reset();
    }

    // The render lock for a command of the player.
    std::unique_lock<std::mutex> LockForCommand() {
        ++commandsWaiting;
        std::unique_lock lock(render);
        --commandsWaiting;
        return lock;
    }

    // Renders with the render lock held; `write` does the rendering itself.
    template <typename Write> void RenderLocked(Write write) {
        const std::lock_guard lock(render);
        write();
        if (playback)
            playback->AfterRender();
    }

    // Called on the audio driver's thread for each buffer of sound.
    // The driver clears the buffers before, and the synthesizer adds its sound to them.
    static int Render(void* data, int frames, int nfx, float* fx[], int nout, float* out[]) {
        auto* fluid = static_cast<Fluid*>(data);
        if (fluid->commandsWaiting > 0)
            return FLUID_OK; // a buffer of silence
        int result = FLUID_OK;
        fluid->RenderLocked([&] {
            if (!fluid->synth)
                return;
            if (nfx > 0 || nout != 2) {
                result =
                    fluid->api.fluid_synth_process(fluid->synth.get(), frames, nfx, fx, nout, out);
                return;
            }
            // Drivers without buffers for the effects get reverb and chorus mixed into the sound.
            float* effects[] = {out[0], out[1], out[0], out[1]};
            result =
                fluid->api.fluid_synth_process(fluid->synth.get(), frames, 4, effects, nout, out);
        });
        return result;
    }
};

// --- Construction ----------------------------------------------------------------------------

MediaPlayer::MediaPlayer(QObject* parent)
    : MediaPlayer(Output::AudioDevice, DefaultSoundFont, parent) {}

MediaPlayer::MediaPlayer(Output output, const QString& soundFontPath, QObject* parent)
    : MediaPlayer(output, soundFontPath, kFluidSynthLibrary, parent) {}

MediaPlayer::MediaPlayer(Output output, const QString& soundFontPath, const char* synthLibrary,
                         QObject* parent)
    : QObject(parent)
    , m_output(output)
    , m_soundFontPath(soundFontPath)
    , m_synthLibrary(synthLibrary)
    , m_errorText(ErrorText(NoError)) {
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(StallMilliseconds);
    connect(&m_watchdog, &QTimer::timeout, this, &MediaPlayer::OnWatchdog);
}

// The audio thread is stopped before anything else goes, so that no tick reaches a player
// half destroyed; notices still queued are dropped with the object.
MediaPlayer::~MediaPlayer() {
    m_fluid.reset();
}

// --- Settings --------------------------------------------------------------------------------

void MediaPlayer::SetDeviceType(DeviceType) {}

void MediaPlayer::SetFileName(const QString& path) {
    m_fileName = path;
}

QString MediaPlayer::FileName() const {
    return m_fileName;
}

void MediaPlayer::SetWait(bool) {}

void MediaPlayer::SetNotify(bool notify) {
    m_notifyNext = notify;
}

// Whether the command now starting requests a notice; the setting is used up by it.
bool MediaPlayer::TakeNotify(bool byDefault) {
    return std::exchange(m_notifyNext, std::nullopt).value_or(byDefault);
}

void MediaPlayer::SetEnabled(bool enabled) {
    m_enabled = enabled;
}

bool MediaPlayer::IsEnabled() const {
    return m_enabled;
}

int MediaPlayer::Error() const {
    return m_error;
}

QString MediaPlayer::ErrorMessage() const {
    return m_errorText;
}

MediaPlayer::NotifyResult MediaPlayer::NotifyValue() const {
    return m_notifyValue;
}

// --- Error texts -----------------------------------------------------------------------------

// The text of each error code, for a parent to read; it names the file concerned.
QString MediaPlayer::ErrorText(int code) const {
    switch (code) {
    case NoError:
        return tr("Ingen fejl.");
    case ErrFileNotFound:
        return tr("Musikfilen %1 findes ikke.").arg(m_fileName);
    case ErrInvalidFile:
        return tr("Musikfilen %1 er ødelagt eller ikke en MIDI-fil, som kan spilles.")
            .arg(m_fileName);
    case ErrNoSoundFont:
        return tr("Lydene til musikken mangler: filen %1 findes ikke.").arg(m_soundFontPath);
    case ErrSoundFontFailed:
        return tr("Lydene til musikken kan ikke hentes fra filen %1.").arg(m_soundFontPath);
    case ErrSynthFailed:
        return tr("Musikken kan ikke gøres klar. Måske er der ikke hukommelse nok.");
    case ErrNoAudioOutput:
        return tr("Der er ingen lydenhed at spille musikken på.");
    case ErrNotOpen:
        return tr("Der er ikke åbnet noget musikstykke.");
    case ErrPlayFailed:
        return tr("Musikstykket kan ikke spilles.");
    case ErrNoSynthLibrary:
        return tr("Programmet FluidSynth, som spiller musikken, er ikke installeret.");
    case ErrFileUnreadable:
        return tr("Musikfilen %1 kan ikke læses.").arg(m_fileName);
    case ErrFileTooLarge:
        return tr("Musikfilen %1 er for stor til at være et musikstykke.").arg(m_fileName);
    case ErrTrackTooLong:
        return tr("Musikfilen %1 er for lang: den varer over en time.").arg(m_fileName);
    case ErrTrackSilent:
        return tr("Musikfilen %1 er for stille: der er over et minut uden toner.").arg(m_fileName);
    case ErrTrackWithoutNotes:
        return tr("Musikfilen %1 har ingen toner.").arg(m_fileName);
    case ErrPlayStalled:
        return tr("Musikfilen %1 går i stå og kan ikke spilles.").arg(m_fileName);
    default:
        return tr("Ukendt fejl.");
    }
}

MediaPlayerError MediaPlayer::Failure(int code) const {
    return MediaPlayerError(code, ErrorText(code));
}

// --- Commands --------------------------------------------------------------------------------

void MediaPlayer::Open() {
    const bool notify = TakeNotify(false);
    Interrupt(notify, NotifyResult::Aborted);
    m_track.clear();
    try {
        QByteArray track = ReadTrack();
        // The output comes before the SoundFont, the bulk of the memory: on a machine without
        // sound the SoundFont is never loaded.
        LoadFluidSynth();
        OpenOutput();
        LoadSoundFont();
        m_track = std::move(track);
    } catch (const MediaPlayerError& error) {
        // No audio thread stays behind a failed open. The synthesizer stays only when an
        // earlier open made it: the output is opened first and the SoundFont loaded last, so
        // an open that fails has loaded none.
        if (m_fluid)
            m_fluid->driver.reset();
        Fail(notify, error);
        throw;
    }
    Succeed(notify);
}

void MediaPlayer::Play() {
    const bool notify = TakeNotify(true);
    try {
        RequireOpen();
        Interrupt(notify, NotifyResult::Superseded);
        StartPlayback(notify);
    } catch (const MediaPlayerError& error) {
        Fail(notify, error);
        return;
    }
    // The play's notice comes with the end of the track.
    Succeed(false);
}

void MediaPlayer::Stop() {
    const bool notify = TakeNotify(false);
    try {
        RequireOpen();
    } catch (const MediaPlayerError& error) {
        Fail(notify, error);
        throw;
    }
    Interrupt(notify, NotifyResult::Aborted);
    // A stopped player stays silent until the next open: its audio thread goes, so that it
    // costs no processor time meanwhile. The next open makes a new one.
    m_fluid->driver.reset();
    Succeed(notify);
}

std::vector<float> MediaPlayer::RenderOffline(int frames) {
    if (m_output != Output::Offline)
        throw std::logic_error("RenderOffline needs a player with offline output");
    std::vector<float> samples(2 * static_cast<std::size_t>(std::max(frames, 0)));
    if (m_fluid && m_fluid->synth && frames > 0)
        m_fluid->RenderLocked([&] {
            m_fluid->api.fluid_synth_write_float(m_fluid->synth.get(), frames, samples.data(), 0, 2,
                                                 samples.data(), 1, 2);
        });
    return samples;
}

// --- Opening ---------------------------------------------------------------------------------

void MediaPlayer::RequireOpen() const {
    if (m_track.isEmpty())
        throw Failure(ErrNotOpen);
}

QByteArray MediaPlayer::ReadTrack() const {
    const OutsideFileRead read = ReadOutsideFile(m_fileName, MaxTrackBytes);
    switch (read.failure) {
    case OutsideFileFailure::None:
        break;
    case OutsideFileFailure::Missing:
        throw Failure(ErrFileNotFound);
    case OutsideFileFailure::NotRegular:
    case OutsideFileFailure::Unreadable:
        throw Failure(ErrFileUnreadable);
    case OutsideFileFailure::TooLarge:
        throw Failure(ErrFileTooLarge);
    }
    std::optional<PlayableMidi> playable = PlayableMidiFile(read.bytes);
    if (!playable)
        throw Failure(ErrInvalidFile);
    const MidiTiming& timing = playable->timing;
    if (!timing.hasNotes)
        throw Failure(ErrTrackWithoutNotes);
    if (timing.seconds > MaxTrackSeconds)
        throw Failure(ErrTrackTooLong);
    if (timing.longestSilenceSeconds > MaxSilenceSeconds)
        throw Failure(ErrTrackSilent);
    return std::move(playable->bytes);
}

// FluidSynth and its settings are made at the first open and kept.
void MediaPlayer::LoadFluidSynth() {
    if (m_fluid)
        return;
    const FluidSynthApi* api = ::LoadFluidSynth(m_synthLibrary);
    if (!api)
        throw Failure(ErrNoSynthLibrary);
    auto fluid = std::make_unique<Fluid>(*api);
    fluid->settings =
        FluidPtr<fluid_settings_t>(api->new_fluid_settings(), api->delete_fluid_settings);
    if (!fluid->settings)
        throw Failure(ErrSynthFailed);
    // The fluid player is timed by the sound rendered, not by a timer thread of its own: its
    // ticks then come under the render lock, and offline rendering moves it on.
    api->fluid_settings_setstr(fluid->settings.get(), "player.timing-source", "sample");
    api->fluid_settings_setnum(fluid->settings.get(), "synth.sample-rate", SampleRate);
    fluid->drivers = DriverChoices(*api, fluid->settings.get());
    m_fluid = std::move(fluid);
}

// The audio output is opened once and kept until a stop; offline output has none. It renders
// silence until the synthesizer is there.
void MediaPlayer::OpenOutput() {
    if (m_output == Output::Offline || m_fluid->driver)
        return;
    const FluidSynthApi& api = m_fluid->api;
    for (const QByteArray& name : std::as_const(m_fluid->drivers)) {
        api.fluid_settings_setstr(m_fluid->settings.get(), "audio.driver", name.constData());
        m_fluid->driver = FluidPtr<fluid_audio_driver_t>(
            api.new_fluid_audio_driver2(m_fluid->settings.get(), &Fluid::Render, m_fluid.get()),
            api.delete_fluid_audio_driver);
        if (m_fluid->driver)
            return;
    }
    throw Failure(ErrNoAudioOutput);
}

// The synthesizer with its SoundFont is made once and kept.
void MediaPlayer::LoadSoundFont() {
    if (m_fluid->synth)
        return;
    const FluidSynthApi& api = m_fluid->api;
    if (!QFileInfo(m_soundFontPath).isFile())
        throw Failure(ErrNoSoundFont);
    const QByteArray path = QFile::encodeName(m_soundFontPath);
    // Loading a file of another kind would also try it as DLS, whose reader complains on stderr.
    if (!api.fluid_is_soundfont(path.constData()))
        throw Failure(ErrSoundFontFailed);
    FluidPtr<fluid_synth_t> synth(api.new_fluid_synth(m_fluid->settings.get()),
                                  api.delete_fluid_synth);
    if (!synth)
        throw Failure(ErrSynthFailed);
    if (api.fluid_synth_sfload(synth.get(), path.constData(), 1) == FLUID_FAILED)
        throw Failure(ErrSoundFontFailed);
    const auto lock = m_fluid->LockForCommand();
    m_fluid->synth = std::move(synth);
}

// --- Playing ---------------------------------------------------------------------------------

// A new fluid player for each play starts the track at its beginning.
void MediaPlayer::StartPlayback(bool notify) {
    const FluidSynthApi& api = m_fluid->api;
    const auto lock = m_fluid->LockForCommand();
    auto playback = std::make_unique<Playback>(api, m_fluid->synth.get(), this, ++m_playCount);
    playback->player = FluidPtr<fluid_player_t>(api.new_fluid_player(m_fluid->synth.get()),
                                                api.delete_fluid_player);
    fluid_player_t* player = playback->player.get();
    if (!player ||
        api.fluid_player_add_mem(player, m_track.constData(), m_track.size()) != FLUID_OK)
        throw Failure(ErrPlayFailed);
    api.fluid_player_set_playback_callback(player, &Playback::SendEvent, playback.get());
    api.fluid_player_set_tick_callback(player, &Playback::OnTick, playback.get());
    api.fluid_player_play(player);
    m_fluid->playback = std::move(playback);
    m_playing = true;
    m_playNotifies = notify;
    m_watchdog.start();
}

// Ends the play in progress, if any: its sound stops at once (the reverb dies away), and the
// synthesizer's channels go back to their defaults for the next track. The play is cancelled
// before the render lock is taken, so that the lock comes free as soon as the audio thread has
// passed over the play's pending events, however many the file holds.
void MediaPlayer::Interrupt(bool commandNotifies, NotifyResult report) {
    if (m_playing && m_playNotifies && commandNotifies)
        PostNotice(report);
    m_playing = false;
    m_watchdog.stop();
    if (!m_fluid || !m_fluid->synth)
        return;
    if (m_fluid->playback)
        m_fluid->playback->Cancel();
    const FluidSynthApi& api = m_fluid->api;
    api.fluid_synth_all_sounds_off(m_fluid->synth.get(), -1);
    api.fluid_synth_system_reset(m_fluid->synth.get());
    const auto lock = m_fluid->LockForCommand();
    m_fluid->playback.reset();
}

// An end that comes after the play was stopped or replaced is stale and dropped. A play that
// failed is cut off, so that nothing of it sounds after its notice.
void MediaPlayer::OnPlayEnded(quint64 play, NotifyResult result) {
    if (!m_playing || play != m_playCount)
        return;
    const bool notify = m_playNotifies;
    if (result == NotifyResult::Failure) {
        Interrupt(false, result);
        m_error = ErrPlayStalled;
        m_errorText = ErrorText(ErrPlayStalled);
    }
    m_playing = false;
    m_watchdog.stop();
    if (notify)
        Deliver(result);
}

// No tick within the time: the audio thread is stuck or the play never started.
void MediaPlayer::OnWatchdog() {
    if (m_playing && m_fluid && m_fluid->playback && !m_fluid->playback->ticked)
        OnPlayEnded(m_playCount, NotifyResult::Failure);
}

// --- Results and notices ---------------------------------------------------------------------

void MediaPlayer::Succeed(bool notify) {
    m_error = NoError;
    m_errorText = ErrorText(NoError);
    if (notify)
        PostNotice(NotifyResult::Successful);
}

void MediaPlayer::Fail(bool notify, const MediaPlayerError& error) {
    m_error = error.Code();
    m_errorText = error.Message();
    if (notify)
        PostNotice(NotifyResult::Failure);
}

// A notice reaches the handlers later, through the event loop, like the end of a track.
void MediaPlayer::PostNotice(NotifyResult result) {
    QMetaObject::invokeMethod(
        this, [this, result] { Deliver(result); }, Qt::QueuedConnection);
}

void MediaPlayer::Deliver(NotifyResult result) {
    m_notifyValue = result;
    emit Notify();
}
