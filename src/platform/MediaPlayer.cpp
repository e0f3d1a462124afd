#include "platform/MediaPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

// --- FluidSynth's log ------------------------------------------------------------------------

// FluidSynth logs to stderr unless told otherwise. Its errors and warnings are kept instead, so
// that the player's error text can name the cause; the rest is dropped.
std::mutex logMutex;
QString lastLogMessage;

void KeepLogMessage(int level, const char* message, void*) {
    if (level > FLUID_WARN)
        return;
    const std::lock_guard lock(logMutex);
    lastLogMessage = QString::fromUtf8(message);
}

void RouteFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, KeepLogMessage, nullptr);
    });
}

// The last message FluidSynth logged since the previous call, or an empty text.
QString TakeLogMessage() {
    const std::lock_guard lock(logMutex);
    return std::exchange(lastLogMessage, QString());
}

// Our text, followed by FluidSynth's own when it gave one.
QString WithLogMessage(const QString& text) {
    const QString detail = TakeLogMessage();
    return detail.isEmpty() ? text : text + ": " + detail;
}

// --- Owning FluidSynth's objects -------------------------------------------------------------

template <auto Delete> struct FluidDelete {
    template <typename T> void operator()(T* object) const { Delete(object); }
};
using SettingsPtr = std::unique_ptr<fluid_settings_t, FluidDelete<delete_fluid_settings>>;
using SynthPtr = std::unique_ptr<fluid_synth_t, FluidDelete<delete_fluid_synth>>;
using PlayerPtr = std::unique_ptr<fluid_player_t, FluidDelete<delete_fluid_player>>;
using DriverPtr = std::unique_ptr<fluid_audio_driver_t, FluidDelete<delete_fluid_audio_driver>>;

// FluidSynth's own choice of audio driver first, then the usual ones of a Linux desktop.
QByteArrayList DriverChoices(fluid_settings_t* settings) {
    QByteArrayList names;
    char* chosen = nullptr;
    if (fluid_settings_dupstr(settings, "audio.driver", &chosen) == FLUID_OK && chosen)
        names << chosen;
    fluid_free(chosen);
    for (const char* name : {"pulseaudio", "alsa"})
        if (!names.contains(name))
            names << name;
    return names;
}

// --- Checking a Standard MIDI File -----------------------------------------------------------

quint32 BigEndian(const QByteArray& bytes, qsizetype at, int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<quint8>(bytes[at + i]);
    return value;
}

// What makes `bytes` no Standard MIDI File that FluidSynth can play, or an empty text. Its
// player accepts any file and only fails later, silently, so the file is checked first.
QString MidiFileProblem(const QByteArray& bytes) {
    if (bytes.size() < 14 || !bytes.startsWith("MThd") || BigEndian(bytes, 4, 4) != 6)
        return "no MIDI file header";
    if (BigEndian(bytes, 8, 2) > 1)
        return "only formats 0 and 1 are supported";
    const quint32 division = BigEndian(bytes, 12, 2);
    if (division == 0 || division >= 0x8000)
        return "no usable time division";
    quint32 trackChunks = 0;
    for (qsizetype at = 14; at < bytes.size();) {
        if (bytes.size() - at < 8)
            return "the file ends inside a chunk header";
        const qint64 length = BigEndian(bytes, at + 4, 4);
        if (length > bytes.size() - at - 8)
            return "a chunk runs past the end of the file";
        if (bytes.mid(at, 4) == "MTrk")
            ++trackChunks;
        at += 8 + length;
    }
    const quint32 tracks = BigEndian(bytes, 10, 2);
    if (tracks == 0 || trackChunks < tracks)
        return "track chunks are missing";
    return {};
}

} // namespace

// --- The FluidSynth objects ------------------------------------------------------------------

// One play of the opened file. Its fluid player calls OnTick with it.
struct MediaPlayer::Playback {
    MediaPlayer* owner = nullptr;
    quint64 play = 0;    // number of the play, to tell its end from a later play's
    int totalTicks = -1; // read at the first tick, when the player has loaded the file
    bool endPosted = false;
    PlayerPtr player; // last member: it goes first, while the rest it calls back with is whole
};

struct MediaPlayer::Fluid {
    // Held while the synthesizer renders, which drives the fluid player and its tick callback,
    // and while the fluid player is replaced: FluidSynth allows neither at the same time.
    std::mutex render;
    SettingsPtr settings;
    SynthPtr synth;
    QByteArrayList drivers;
    std::unique_ptr<Playback> playback;
    DriverPtr driver;

    // The audio thread ends first, then the objects go in the reverse order of their making.
    ~Fluid() {
        driver.reset();
        playback.reset();
        synth.reset();
        settings.reset();
    }

    // Called on the audio driver's thread for each buffer of sound.
    static int Render(void* data, int frames, int nfx, float* fx[], int nout, float* out[]) {
        auto* fluid = static_cast<Fluid*>(data);
        const std::lock_guard lock(fluid->render);
        if (nfx > 0 || nout != 2)
            return fluid_synth_process(fluid->synth.get(), frames, nfx, fx, nout, out);
        // Drivers without buffers for the effects get reverb and chorus mixed into the sound.
        float* effects[] = {out[0], out[1], out[0], out[1]};
        return fluid_synth_process(fluid->synth.get(), frames, 4, effects, nout, out);
    }
};

// --- Construction ----------------------------------------------------------------------------

MediaPlayer::MediaPlayer(QObject* parent)
    : MediaPlayer(Output::AudioDevice, DefaultSoundFont, parent) {}

MediaPlayer::MediaPlayer(Output output, const QString& soundFontPath, QObject* parent)
    : QObject(parent)
    , m_output(output)
    , m_soundFontPath(soundFontPath)
    , m_fluid(std::make_unique<Fluid>()) {
    RouteFluidLog();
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

// --- Commands --------------------------------------------------------------------------------

void MediaPlayer::Open() {
    const bool notify = TakeNotify(false);
    Interrupt(notify, NotifyResult::Aborted);
    m_track.clear();
    try {
        QByteArray track = ReadTrack();
        LoadSynth();
        OpenOutput();
        m_track = std::move(track);
    } catch (const MediaPlayerError& error) {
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
    if (m_fluid->synth && frames > 0) {
        const std::lock_guard lock(m_fluid->render);
        fluid_synth_write_float(m_fluid->synth.get(), frames, samples.data(), 0, 2, samples.data(),
                                1, 2);
    }
    return samples;
}

// --- Opening ---------------------------------------------------------------------------------

void MediaPlayer::RequireOpen() const {
    if (m_track.isEmpty())
        throw MediaPlayerError(ErrNotOpen, "No MIDI file is open");
}

QByteArray MediaPlayer::ReadTrack() const {
    QFile file(m_fileName);
    if (!file.exists())
        throw MediaPlayerError(ErrFileNotFound,
                               QString("The file %1 cannot be found").arg(m_fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw MediaPlayerError(
            ErrFileNotFound,
            QString("The file %1 cannot be read: %2").arg(m_fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    const QString problem = MidiFileProblem(bytes);
    if (!problem.isEmpty())
        throw MediaPlayerError(
            ErrInvalidFile,
            QString("The file %1 is not a valid MIDI file: %2").arg(m_fileName, problem));
    return bytes;
}

// The synthesizer and its SoundFont are made once, at the first open, and kept.
void MediaPlayer::LoadSynth() {
    if (m_fluid->synth)
        return;
    if (!QFileInfo(m_soundFontPath).isFile())
        throw MediaPlayerError(ErrNoSoundFont, "No MIDI sound font found at " + m_soundFontPath);
    const QByteArray path = QFile::encodeName(m_soundFontPath);
    const QString cannotLoad = "The MIDI sound font " + m_soundFontPath + " cannot be loaded";
    TakeLogMessage();
    // Loading a file of another kind would also try it as DLS, whose reader complains on stderr.
    if (!fluid_is_soundfont(path.constData()))
        throw MediaPlayerError(ErrSoundFontFailed, WithLogMessage(cannotLoad));
    SettingsPtr settings(new_fluid_settings());
    SynthPtr synth;
    if (settings) {
        // The fluid player is timed by the sound rendered, not by a timer thread of its own:
        // its ticks then come under the render lock, and offline rendering moves it on.
        fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
        fluid_settings_setnum(settings.get(), "synth.sample-rate", SampleRate);
        synth.reset(new_fluid_synth(settings.get()));
    }
    if (!synth)
        throw MediaPlayerError(ErrSynthFailed,
                               WithLogMessage("The MIDI synthesizer cannot be created"));
    if (fluid_synth_sfload(synth.get(), path.constData(), 1) == FLUID_FAILED)
        throw MediaPlayerError(ErrSoundFontFailed, WithLogMessage(cannotLoad));
    m_fluid->drivers = DriverChoices(settings.get());
    m_fluid->settings = std::move(settings);
    m_fluid->synth = std::move(synth);
}

// The audio output is opened once and kept; offline output has none.
void MediaPlayer::OpenOutput() {
    if (m_output == Output::Offline || m_fluid->driver)
        return;
    QStringList failures;
    for (const QByteArray& name : std::as_const(m_fluid->drivers)) {
        fluid_settings_setstr(m_fluid->settings.get(), "audio.driver", name.constData());
        TakeLogMessage();
        m_fluid->driver.reset(
            new_fluid_audio_driver2(m_fluid->settings.get(), &Fluid::Render, m_fluid.get()));
        if (m_fluid->driver)
            return;
        failures << WithLogMessage(QString::fromLatin1(name));
    }
    throw MediaPlayerError(ErrNoAudioOutput,
                           "No audio output can be opened (" + failures.join("; ") + ")");
}

// --- Playing ---------------------------------------------------------------------------------

// A new fluid player for each play starts the track at its beginning.
void MediaPlayer::StartPlayback(bool notify) {
    const std::lock_guard lock(m_fluid->render);
    auto playback = std::make_unique<Playback>();
    playback->owner = this;
    playback->play = ++m_playCount;
    TakeLogMessage();
    playback->player.reset(new_fluid_player(m_fluid->synth.get()));
    fluid_player_t* player = playback->player.get();
    if (!player || fluid_player_add_mem(player, m_track.constData(), m_track.size()) != FLUID_OK)
        throw MediaPlayerError(ErrPlayFailed, WithLogMessage("The MIDI file cannot be played"));
    fluid_player_set_tick_callback(player, &MediaPlayer::OnTick, playback.get());
    fluid_player_play(player);
    m_fluid->playback = std::move(playback);
    m_playing = true;
    m_playNotifies = notify;
}

// Ends the play in progress, if any: its sound stops at once (the reverb dies away), and the
// synthesizer's channels go back to their defaults for the next track.
void MediaPlayer::Interrupt(bool commandNotifies, NotifyResult report) {
    if (m_playing && m_playNotifies && commandNotifies)
        PostNotice(report);
    m_playing = false;
    if (!m_fluid->synth)
        return;
    const std::lock_guard lock(m_fluid->render);
    m_fluid->playback.reset();
    fluid_synth_all_sounds_off(m_fluid->synth.get(), -1);
    fluid_synth_system_reset(m_fluid->synth.get());
}

// Called where the synthesizer renders, for each new tick of the track. FluidSynth tells no
// end of a track (its player's status turns done only seconds after the music has faded), so
// the end is the tick of the track's last event. Only a post reaches the player from here.
int MediaPlayer::OnTick(void* data, int tick) {
    auto* playback = static_cast<Playback*>(data);
    if (playback->totalTicks < 0)
        playback->totalTicks = fluid_player_get_total_ticks(playback->player.get());
    if (tick >= playback->totalTicks && !playback->endPosted) {
        playback->endPosted = true;
        MediaPlayer* owner = playback->owner;
        const quint64 play = playback->play;
        QMetaObject::invokeMethod(
            owner, [owner, play] { owner->OnTrackEnd(play); }, Qt::QueuedConnection);
    }
    return FLUID_OK;
}

// An end that comes after the play was stopped or replaced is stale and dropped.
void MediaPlayer::OnTrackEnd(quint64 play) {
    if (!m_playing || play != m_playCount)
        return;
    m_playing = false;
    if (m_playNotifies)
        Deliver(NotifyResult::Successful);
}

// --- Results and notices ---------------------------------------------------------------------

void MediaPlayer::Succeed(bool notify) {
    m_error = NoError;
    m_errorText = "No error";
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
