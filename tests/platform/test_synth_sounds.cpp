// The game's sounds and the music on one synthesizer, rendered offline: each sound is heard as
// loud as the music and the end of a game is longer than a warning; a track's change or the
// music's stop leaves a sound sounding and the sounds' instruments in place, and puts the
// music's channels back as a new synthesizer has them. Through ALSA's null device: the music and
// the sounds share one audio thread, which goes when neither needs it.

#include "platform/MediaPlayer.h"
#include "platform/MidiBytes.h"
#include "platform/SynthSounds.h"
#include "platform/Synthesizer.h"
#include "platform/TestAudioOutputs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Lets SoundKind be a column type in QTest data tables, which addColumn and QFETCH require.
Q_DECLARE_METATYPE(SoundKind)

namespace {

// Frames per second, which Render uses to turn seconds into frames.
constexpr int kRate = Synthesizer::SampleRate;
// Render works in blocks of this many frames, so any duration is rounded up to a whole number of
// blocks.
constexpr int kBlockFrames = 512;

// A synthesizer with offline output and the sounds loaded on it.
struct OfflineSounds {
    // Shared because SynthSounds, and in some tests a MediaPlayer, hold the same synthesizer.
    // Offline output makes samples only when RenderOffline asks for them, so time passes only as
    // the test renders.
    std::shared_ptr<Synthesizer> synthesizer =
        std::make_shared<Synthesizer>(Synthesizer::Output::Offline, Synthesizer::DefaultSoundFont);
    // Declared after `synthesizer`, so it is built from one that already exists and is destroyed
    // before it.
    SynthSounds sounds{synthesizer};

    // Starts the loading, then spins the event loop for up to 10 seconds until the sounds are
    // ready. It returns false on timeout, which every caller turns into a failure.
    bool Load() {
        sounds.Prepare();
        return QTest::qWaitFor([this] { return sounds.Ready(); }, 10000);
    }

    // Renders `seconds` and returns the peak and the RMS of the samples.
    struct Level {
        double peak = 0;
        double rms = 0;
    };
    Level Render(double seconds) {
        // Two floats per frame for the kBlockFrames frames rendered each time.
        std::vector<float> block(2 * kBlockFrames);
        double sumSquares = 0;
        Level level;
        long samples = 0;
        for (long frames = 0; frames < seconds * kRate; frames += kBlockFrames) {
            // Each block starts from silence, so no value left over from the previous block can
            // enter the measure.
            std::fill(block.begin(), block.end(), 0.0f);
            synthesizer->RenderOffline(kBlockFrames, block.data());
            for (float sample : block) {
                level.peak = std::max(level.peak, double(std::fabs(sample)));
                sumSquares += double(sample) * sample;
            }
            // Counts floats rather than frames, because sumSquares adds one square per float; the
            // mean square below is then taken over the same number.
            samples += long(block.size());
            // With no running event loop, events posted to objects on this thread would wait.
            // Delivering them after each block keeps those objects in step with rendered time.
            QCoreApplication::sendPostedEvents();
        }
        // Rendering 0 seconds runs no block, and the RMS is then 0 rather than a division by zero.
        level.rms = samples > 0 ? std::sqrt(sumSquares / double(samples)) : 0;
        return level;
    }
};

// Amplitude relative to full scale: 1 gives 0 dB and 0.25 about -12 dB. The floor of 1e-10 gives
// -200 dB for silence instead of minus infinity.
double Db(double amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-10));
}

// One organ note held for `seconds` on channel 0.
QByteArray OrganNote(double seconds) {
    // Truncated to whole ticks. Every event but one comes at a delta of 0; the VarLen(ticks) delta
    // before the third event sets how long the note sounds.
    const auto ticks = static_cast<quint32>(seconds * kTicksPerSecond);
    return Track(VarLen(0) + QByteArray("\xC0\x13", 2) + VarLen(0) + QByteArray("\x90\x3C\x64", 3) +
                 VarLen(ticks) + QByteArray("\x80\x3C\x40", 3) + VarLen(0) +
                 QByteArray("\xFF\x2F\x00", 3));
}

// A track that changes what it can of channel `channel` (program, bank, volume, pan, reverb,
// pitch bend and its range), and then tries the same on a sound's channel and a whole reset
// of the synthesizer by system exclusive messages.
QByteArray TrackThatChangesItsChannel(int channel) {
    // ORs the channel into a kind byte; for channel 9, 0xB0 becomes 0xB9.
    const auto status = [channel](int kind) { return char(kind | channel); };
    QByteArray events;
    // Every event gets a delta of 0, so all of them fire at the track's start.
    const auto add = [&](std::initializer_list<char> bytes) {
        events += VarLen(0) + QByteArray(bytes.begin(), qsizetype(bytes.size()));
    };
    add({status(0xB0), 0, 1});    // bank 1
    add({status(0xC0), 40});      // violin
    add({status(0xB0), 7, 10});   // volume
    add({status(0xB0), 10, 0});   // pan left
    add({status(0xB0), 91, 127}); // reverb
    add({status(0xB0), 101, 0});  // pitch bend range: 12 semitones
    add({status(0xB0), 100, 0});
    add({status(0xB0), 6, 12});
    add({status(0xE0), 0, 0}); // bent down
    add({status(0x90), 60, 100});
    events += VarLen(0) + QByteArray::fromHex("F0057E7F0901F7");           // General MIDI on
    events += VarLen(0) + QByteArray::fromHex("F00A4110421240007F0041F7"); // GS reset
    // The end of track comes one second in, so a test that renders half a second still finds the
    // track playing.
    events += VarLen(kTicksPerSecond) + QByteArray::fromHex("FF2F00");
    return Track(events);
}

struct ChannelState {
    int bank = -1;
    int program = -1;
    int volume = -1;
    int pan = -1;
    int reverb = -1;
    int bend = -1;
    int bendRange = -1;

    // Reads each value through fluidsynth's getters. The SoundFont id goes into `font` and is
    // dropped, so the font a channel uses is not compared.
    static ChannelState Of(fluid_synth_t* synth, int channel) {
        ChannelState state;
        int font = 0;
        fluid_synth_get_program(synth, channel, &font, &state.bank, &state.program);
        fluid_synth_get_cc(synth, channel, 7, &state.volume);
        fluid_synth_get_cc(synth, channel, 10, &state.pan);
        fluid_synth_get_cc(synth, channel, 91, &state.reverb);
        fluid_synth_get_pitch_bend(synth, channel, &state.bend);
        fluid_synth_get_pitch_wheel_sens(synth, channel, &state.bendRange);
        return state;
    }
    // Compares all seven fields, which QCOMPARE on two states relies on.
    bool operator==(const ChannelState&) const = default;
};

// QTest picks this overload to print a ChannelState when a QCOMPARE fails, and frees the qstrdup
// copy with delete[].
char* toString(const ChannelState& state) {
    return qstrdup(qPrintable(QString("bank %1 program %2 volume %3 pan %4 reverb %5 bend %6 "
                                      "range %7")
                                  .arg(state.bank)
                                  .arg(state.program)
                                  .arg(state.volume)
                                  .arg(state.pan)
                                  .arg(state.reverb)
                                  .arg(state.bend)
                                  .arg(state.bendRange)));
}

} // namespace

class TestSynthSounds : public QObject {
    Q_OBJECT

    TestAudioOutputs m_outputs;
    // Holds the MIDI files the tests write for the life of the test object, so the files stay
    // while players read them.
    QTemporaryDir m_dir;

    // Writes `bytes` into the temporary folder and returns the full path. Any failure ends the
    // whole run through qFatal.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Runs once before the first test, so no test writes into a folder that could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The music's peaks stand at -11 to -16 dBFS with the default SoundFont.
    void eachSoundPeaksNearTheMusic_data() {
        QTest::addColumn<SoundKind>("kind");
        QTest::newRow("card turned") << SoundKind::CardTurned;
        QTest::newRow("board's edge") << SoundKind::BoardEdge;
        QTest::newRow("pair found") << SoundKind::PairFound;
        QTest::newRow("not a pair") << SoundKind::NotAPair;
        QTest::newRow("next player") << SoundKind::NextPlayer;
        QTest::newRow("clock warning") << SoundKind::ClockWarning;
        QTest::newRow("time up") << SoundKind::TimeUp;
        QTest::newRow("game won") << SoundKind::GameWon;
    }

    // Each row plays one sound on a fresh synthesizer and takes the peak over four seconds. The
    // window of -18 to -10 dB reaches 2 dB below and 1 dB above the music's range; a peak
    // amplitude of 0.2, about -14 dB, passes.
    void eachSoundPeaksNearTheMusic() {
        QFETCH(SoundKind, kind);
        OfflineSounds offline;
        QVERIFY(offline.Load());
        offline.sounds.Play(kind);
        const double peakDb = Db(offline.Render(4).peak);
        QVERIFY2(peakDb > -18 && peakDb < -10, qPrintable(QString("peak %1 dBFS").arg(peakDb)));
    }

    void endOfAGameIsLongerThanAWarning_data() {
        QTest::addColumn<SoundKind>("kind");
        QTest::newRow("time up") << SoundKind::TimeUp;
        QTest::newRow("game won") << SoundKind::GameWon;
    }

    void endOfAGameIsLongerThanAWarning() {
        QFETCH(SoundKind, kind);
        OfflineSounds offline;
        QVERIFY(offline.Load());
        // Heard from the start: a warning is over after a second, the end of a game is not.
        offline.sounds.Play(SoundKind::ClockWarning);
        // The first 1.2 seconds are thrown away, so the following half second's RMS is what is
        // left of the warning.
        offline.Render(1.2);
        const double warningAfter = Db(offline.Render(0.5).rms);
        // Three more seconds let the warning die away, so the second measure holds only the
        // end-of-game sound.
        offline.Render(3);
        offline.sounds.Play(kind);
        offline.Render(1.2);
        const double endAfter = Db(offline.Render(0.5).rms);
        // A margin of 20 dB means ten times the warning's RMS amplitude.
        QVERIFY2(endAfter > warningAfter + 20,
                 qPrintable(QString("after 1.2 s: %1 dB against the warning's %2 dB")
                                .arg(endAfter)
                                .arg(warningAfter)));
        // Besides the heard tail, the stated lengths must make the end of a game at least twice as
        // long as a warning.
        QVERIFY(SynthSounds::LengthMs(kind) >= 2 * SynthSounds::LengthMs(SoundKind::ClockWarning));
    }

    void soundOutlivesTheMusicsChangeAndStop_data() {
        QTest::addColumn<bool>("stop");
        QTest::newRow("the next track") << false;
        QTest::newRow("the music stopped") << true;
    }

    void soundOutlivesTheMusicsChangeAndStop() {
        QFETCH(bool, stop);
        // The baseline is the same sound on a synthesizer with no music, measured from 0.5 to 1.5
        // seconds after it starts.
        OfflineSounds alone;
        QVERIFY(alone.Load());
        alone.sounds.Play(SoundKind::TimeUp);
        alone.Render(0.5);
        const double expected = alone.Render(1).rms;

        OfflineSounds withMusic;
        QVERIFY(withMusic.Load());
        MediaPlayer player(withMusic.synthesizer);
        player.SetFileName(WriteFile("organ.mid", OrganNote(5)));
        player.Open();
        player.Play();
        // The sound starts 0.5 seconds into the music.
        withMusic.Render(0.5);
        withMusic.sounds.Play(SoundKind::TimeUp);
        withMusic.Render(0.4);
        // At 0.4 seconds into the sound, the music either stops or has its track replaced. Adding
        // the 0.1 seconds rendered after that, the measured second starts 0.5 seconds into the
        // sound, the same window as the baseline.
        if (stop) {
            player.Stop();
        } else {
            // The second file holds a note of 0.01 seconds, so the new track adds next to nothing
            // to the measured second.
            player.SetFileName(WriteFile("silence.mid", OrganNote(0.01)));
            player.Open();
        }
        withMusic.Render(0.1);
        const double heard = withMusic.Render(1).rms;
        // Staying within 3 dB of the baseline shows that the change or stop neither cut the sound
        // off nor lowered it much.
        QVERIFY2(std::fabs(Db(heard) - Db(expected)) < 3,
                 qPrintable(
                     QString("the sound at %1 dB, alone %2 dB").arg(Db(heard)).arg(Db(expected))));
    }

    void trackReachesOnlyTheMusicsChannelsAndItsChangesEndWithIt_data() {
        QTest::addColumn<int>("channel");
        // Row names count channels from 1 and the values from 0: the first channel, the drums and
        // the last channel.
        QTest::newRow("channel 1") << 0;
        QTest::newRow("channel 10, the drums") << 9;
        QTest::newRow("channel 16") << 15;
    }

    void trackReachesOnlyTheMusicsChannelsAndItsChangesEndWithIt() {
        QFETCH(int, channel);
        // A separately made synthesizer, started for music, gives the channel's state when new;
        // this is the reference for after Stop.
        Synthesizer newOne(Synthesizer::Output::Offline, Synthesizer::DefaultSoundFont);
        QCOMPARE(newOne.Start(Synthesizer::User::Music), Synthesizer::Failure::None);
        const ChannelState asNew = ChannelState::Of(newOne.Synth(), channel);

        OfflineSounds offline;
        QVERIFY(offline.Load());
        fluid_synth_t* synth = offline.synthesizer->Synth();
        // Its state is taken after loading, so it holds whatever the sounds set on that channel.
        const int soundChannel = Synthesizer::SoundChannel;
        const ChannelState sound = ChannelState::Of(synth, soundChannel);
        MediaPlayer player(offline.synthesizer);
        player.SetFileName(WriteFile("changes.mid", TrackThatChangesItsChannel(channel)));
        player.Open();
        player.Play();
        // Half a second lies within the track's one second, so its changes are still in place.
        offline.Render(0.5);
        QCOMPARE(ChannelState::Of(synth, channel).program, 40); // the track played
        QCOMPARE(ChannelState::Of(synth, soundChannel), sound); // its resets did not reach here

        player.Stop();
        // After Stop, all seven fields must be back to the new synthesizer's values, whatever the
        // track set.
        QCOMPARE(ChannelState::Of(synth, channel), asNew);
        QCOMPARE(ChannelState::Of(synth, soundChannel), sound);
    }

    // A program closed while its sounds load neither hangs nor crashes, and leaves no thread.
    void soundsGoWhateverTheirLoadingHasCome_data() {
        QTest::addColumn<int>("stage");
        QTest::newRow("never prepared") << 0;
        QTest::newRow("right after Prepare, the loading under way") << 1;
        QTest::newRow("loaded, not yet told on this thread") << 2;
        QTest::newRow("ready") << 3;
    }

    void soundsGoWhateverTheirLoadingHasCome() {
        // Stage 0 never calls Prepare, stage 1 destroys right after it, stage 2 waits a second
        // without handling events, and stage 3 waits until Ready.
        QFETCH(int, stage);
        // Routes the AudioDevice output to ALSA's null device, so the test needs no sound card.
        m_outputs.UseNullDevice();
        // Counted before anything is made, so the count after teardown shows whether any thread
        // was left behind.
        const int threadsBefore = ThreadCount();
        auto synthesizer = std::make_shared<Synthesizer>(Synthesizer::Output::AudioDevice,
                                                         Synthesizer::DefaultSoundFont);
        auto sounds = std::make_unique<SynthSounds>(synthesizer);
        if (stage >= 1)
            sounds->Prepare();
        if (stage == 2)
            QTest::qSleep(1000); // no event is handled: the loader's word waits, unread
        if (stage == 3)
            QTRY_VERIFY_WITH_TIMEOUT(sounds->Ready(), 10000);
        // Times only the destruction. The sounds go before the synthesizer they use, and both must
        // be gone within 5 seconds.
        QElapsedTimer going;
        going.start();
        sounds.reset();
        synthesizer.reset();
        QVERIFY2(going.elapsed() < 5000, qPrintable(QString("%1 ms").arg(going.elapsed())));
        // Delivers whatever is still queued for this thread; QTRY_COMPARE then polls, as threads
        // may end a little after their owners.
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE(ThreadCount(), threadsBefore);
    }

    void musicAndSoundsShareOneAudioThreadThatGoesWithTheLastOfThem_data() {
        QTest::addColumn<bool>("soundsGoFirst");
        QTest::newRow("the sounds go first") << true;
        QTest::newRow("the music stops first") << false;
    }

    void musicAndSoundsShareOneAudioThreadThatGoesWithTheLastOfThem() {
        QFETCH(bool, soundsGoFirst);
        m_outputs.UseNullDevice();
        const int threadsBefore = ThreadCount();
        auto synthesizer = std::make_shared<Synthesizer>(Synthesizer::Output::AudioDevice,
                                                         Synthesizer::DefaultSoundFont);
        auto sounds = std::make_unique<SynthSounds>(synthesizer);
        sounds->Prepare();
        QTRY_VERIFY_WITH_TIMEOUT(sounds->Ready(), 10000);
        // Once loading is done only the audio thread is added; QTRY waits first for the loader's
        // own thread to end.
        const int withOutput = threadsBefore + 1;
        QTRY_COMPARE(ThreadCount(), withOutput); // the audio thread, once the loader has ended

        MediaPlayer player(synthesizer);
        player.SetFileName(WriteFile("organ.mid", OrganNote(5)));
        player.Open();
        player.Play();
        sounds->Play(SoundKind::CardTurned);
        // Music and a sound playing together add no second thread.
        QCOMPARE(ThreadCount(), withOutput);
        if (soundsGoFirst) {
            sounds.reset();
            QCOMPARE(ThreadCount(), withOutput);
            player.Stop();
        } else {
            player.Stop();
            QCOMPARE(ThreadCount(), withOutput);
            sounds.reset();
        }
        // A plain QCOMPARE rather than a poll, so the audio thread must already be gone once the
        // last of the music and the sounds has gone.
        QCOMPARE(ThreadCount(), threadsBefore);
    }
};

QTEST_GUILESS_MAIN(TestSynthSounds)
#include "test_synth_sounds.moc"
