#include "platform/MediaPlayer.h"

#include "platform/MidiFileCheck.h"
#include "platform/OutsideFile.h"
#include "platform/Synthesizer.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace {

// An object of FluidSynth's, deleted by the library's own function for it.
template <typename T> using FluidPtr = std::unique_ptr<T, void (*)(T*)>;

} // namespace

// --- One play --------------------------------------------------------------------------------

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
        , player(nullptr, nullptr) {}

    void Cancel() {
        cancelled = true;
        const std::lock_guard lock(eventLock);
    }

    // A track reaches the music's channels only: its system exclusive messages could reset or
    // retune the whole synthesizer, the sounds' channels too. Each play starts from the
    // channels' defaults all the same (ResetMusicChannels).
    static int SendEvent(void* data, fluid_midi_event_t* event) {
        auto* playback = static_cast<Playback*>(data);
        if (playback->cancelled || !playback->ForMusicChannels(event))
            return FLUID_OK;
        const std::lock_guard lock(playback->eventLock);
        if (playback->cancelled)
            return FLUID_OK;
        return playback->api.fluid_synth_handle_midi_event(playback->synth, event);
    }

    bool ForMusicChannels(fluid_midi_event_t* event) const {
        constexpr int kSystemExclusive = 0xF0;
        return api.fluid_midi_event_get_type(event) != kSystemExclusive &&
               api.fluid_midi_event_get_channel(event) < Synthesizer::MusicChannels;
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

// --- Construction ----------------------------------------------------------------------------

namespace {

Synthesizer::Output SynthesizerOutput(MediaPlayer::Output output) {
    return output == MediaPlayer::Output::Offline ? Synthesizer::Output::Offline
                                                  : Synthesizer::Output::AudioDevice;
}

} // namespace

MediaPlayer::MediaPlayer(QObject* parent)
    : MediaPlayer(Output::AudioDevice, DefaultSoundFont, parent) {}

MediaPlayer::MediaPlayer(Output output, const QString& soundFontPath, QObject* parent)
    : MediaPlayer(output, soundFontPath, kFluidSynthLibrary, parent) {}

MediaPlayer::MediaPlayer(Output output, const QString& soundFontPath, const char* synthLibrary,
                         QObject* parent)
    : MediaPlayer(
          std::make_shared<Synthesizer>(SynthesizerOutput(output), soundFontPath, synthLibrary),
          parent) {}

MediaPlayer::MediaPlayer(std::shared_ptr<Synthesizer> synthesizer, QObject* parent)
    : QObject(parent)
    , m_synthesizer(std::move(synthesizer))
    , m_errorText(ErrorText(NoError)) {
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(StallMilliseconds);
    connect(&m_watchdog, &QTimer::timeout, this, &MediaPlayer::OnWatchdog);
}

// The play goes before anything else, so that no tick reaches a player half destroyed; the
// synthesizer may sound on for the sounds. Notices still queued are dropped with the object.
MediaPlayer::~MediaPlayer() {
    m_synthesizer->ForgetWhenFree();
    EndPlayback();
    m_synthesizer->Release(Synthesizer::User::Music);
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
        return tr("Lydene til musikken mangler: filen %1 findes ikke.")
            .arg(m_synthesizer->SoundFontPath());
    case ErrSoundFontFailed:
        return tr("Lydene til musikken kan ikke hentes fra filen %1.")
            .arg(m_synthesizer->SoundFontPath());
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
    ForgetSynthesizerWait();
    try {
        QByteArray track = ReadTrack();
        StartSynthesizer();
        m_track = std::move(track);
    } catch (const MediaPlayerError& error) {
        // No audio thread of the music's stays behind a failed open.
        m_synthesizer->Release(Synthesizer::User::Music);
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
        if (m_synthesizerBusy) {
            m_playing = true;
            m_playNotifies = notify;
        } else {
            StartPlayback(notify);
        }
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
    // A stopped player stays silent until the next open: the audio thread goes unless the
    // sounds need it, so that the music off costs no processor time. The next open makes a new
    // one. An open still waiting for the synthesizer is closed.
    if (m_synthesizerBusy) {
        ForgetSynthesizerWait();
        m_track.clear();
    }
    m_synthesizer->Release(Synthesizer::User::Music);
    Succeed(notify);
}

std::shared_ptr<Synthesizer> MediaPlayer::SharedSynthesizer() const {
    return m_synthesizer;
}

std::vector<float> MediaPlayer::RenderOffline(int frames) {
    std::vector<float> samples(2 * static_cast<std::size_t>(std::max(frames, 0)));
    m_synthesizer->RenderOffline(frames, samples.data());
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

namespace {

int ErrorOf(Synthesizer::Failure failure) {
    switch (failure) {
    case Synthesizer::Failure::None:
    case Synthesizer::Failure::Busy:
        break;
    case Synthesizer::Failure::NoLibrary:
        return MediaPlayer::ErrNoSynthLibrary;
    case Synthesizer::Failure::SynthFailed:
        return MediaPlayer::ErrSynthFailed;
    case Synthesizer::Failure::NoAudioOutput:
        return MediaPlayer::ErrNoAudioOutput;
    case Synthesizer::Failure::NoSoundFont:
        return MediaPlayer::ErrNoSoundFont;
    case Synthesizer::Failure::SoundFontFailed:
        return MediaPlayer::ErrSoundFontFailed;
    }
    return MediaPlayer::NoError;
}

} // namespace

// The synthesizer, shared with the sounds, may be ready already. While the sounds' loader is
// starting it, the open goes on without it (false): OnSynthesizerFree comes when it has ended.
bool MediaPlayer::StartSynthesizer() {
    const Synthesizer::Failure failure = m_synthesizer->TryStart(Synthesizer::User::Music, [this] {
        QMetaObject::invokeMethod(
            this, [this] { OnSynthesizerFree(); }, Qt::QueuedConnection);
    });
    m_synthesizerBusy = failure == Synthesizer::Failure::Busy;
    if (const int error = ErrorOf(failure); error != NoError)
        throw Failure(error);
    return !m_synthesizerBusy;
}

// The other start has ended: this open's start follows, and a play that waited for it begins,
// or ends with the start's failure, which closes the track.
void MediaPlayer::OnSynthesizerFree() {
    if (!m_synthesizerBusy || m_track.isEmpty())
        return;
    try {
        if (!StartSynthesizer())
            return;
        if (m_playing)
            StartPlayback(m_playNotifies);
    } catch (const MediaPlayerError& error) {
        m_track.clear();
        m_synthesizer->Release(Synthesizer::User::Music);
        const bool notify = std::exchange(m_playing, false) && m_playNotifies;
        m_error = error.Code();
        m_errorText = error.Message();
        if (notify)
            Deliver(NotifyResult::Failure);
    }
}

void MediaPlayer::ForgetSynthesizerWait() {
    if (std::exchange(m_synthesizerBusy, false))
        m_synthesizer->ForgetWhenFree();
}

// --- Playing ---------------------------------------------------------------------------------

// A new fluid player for each play starts the track at its beginning.
void MediaPlayer::StartPlayback(bool notify) {
    const FluidSynthApi& api = m_synthesizer->Api();
    fluid_synth_t* synth = m_synthesizer->Synth();
    const auto lock = m_synthesizer->LockForCommand();
    auto playback = std::make_unique<Playback>(api, synth, this, ++m_playCount);
    playback->player =
        FluidPtr<fluid_player_t>(api.new_fluid_player(synth), api.delete_fluid_player);
    fluid_player_t* player = playback->player.get();
    if (!player ||
        api.fluid_player_add_mem(player, m_track.constData(), m_track.size()) != FLUID_OK)
        throw Failure(ErrPlayFailed);
    api.fluid_player_set_playback_callback(player, &Playback::SendEvent, playback.get());
    api.fluid_player_set_tick_callback(player, &Playback::OnTick, playback.get());
    api.fluid_player_play(player);
    m_playback = std::move(playback);
    m_synthesizer->SetAfterRender([this] { m_playback->AfterRender(); });
    m_playing = true;
    m_playNotifies = notify;
    m_watchdog.start();
}

// Ends the play in progress, if any: its sound stops at once (the reverb dies away), and the
// music's channels go back to their defaults for the next track.
void MediaPlayer::Interrupt(bool commandNotifies, NotifyResult report) {
    if (m_playing && m_playNotifies && commandNotifies)
        PostNotice(report);
    m_playing = false;
    m_watchdog.stop();
    EndPlayback();
    m_synthesizer->ResetMusicChannels();
}

// The play is cancelled before the render lock is taken, so that the lock comes free as soon
// as the audio thread has passed over the play's pending events, however many the file holds.
void MediaPlayer::EndPlayback() {
    if (!m_playback)
        return;
    m_playback->Cancel();
    const auto lock = m_synthesizer->LockForCommand();
    m_synthesizer->SetAfterRender(nullptr);
    m_playback.reset();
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
    if (m_playing && m_playback && !m_playback->ticked)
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
