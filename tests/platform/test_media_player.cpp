// The media player over FluidSynth, rendered offline: the shipped tracks play to their end with
// one notice, the notice rules of open, play and stop, the errors of open, files that FluidSynth
// would drop or plays to their end, and plays that never tick. Tracks measured at open, against
// FluidSynth's own clock: small files at the limits of length and silence, and mutants of the
// shipped tracks. Through the real audio output: a failed open that
// leaves nothing behind, and Stop and Open while a burst of notes plays. An open while another
// thread starts the shared synthesizer does not wait for it.

#include "platform/MediaPlayer.h"
#include "platform/MidiBytes.h"
#include "platform/MidiFileCheck.h"
#include "platform/Synthesizer.h"
#include "platform/TestAudioOutputs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <thread>

using Result = MediaPlayer::NotifyResult;
using Notices = QList<Result>;

namespace {

constexpr double kRate = MediaPlayer::SampleRate;
constexpr int kBlockFrames = 1024;

// One organ note held from the start until the track ends after `seconds`: it sounds all the
// way, so silence tells that the player stopped it.
QByteArray NoteFile(double seconds) {
    const auto ticks = static_cast<quint32>(seconds * kTicksPerSecond);
    const QByteArray events =
        VarLen(0) + QByteArray("\xC0\x13", 2) + VarLen(0) + QByteArray("\x90\x3C\x64", 3) +
        VarLen(ticks) + QByteArray("\x80\x3C\x40", 3) + VarLen(0) + QByteArray("\xFF\x2F\x00", 3);
    return Track(events);
}

// --- FluidSynth's own clock -------------------------------------------------------------------

// When FluidSynth's player sends the first note of a file and when it comes to its end, on the
// player's own clock: the player plays on a synthesizer without sounds, timed by the samples
// rendered, and its events go nowhere, so that an hour of music takes a few seconds.
struct FluidClock {
    std::optional<double> firstNote; // seconds
    std::optional<double> end;       // seconds; none when it had not ended by the limit
};

constexpr int kClockRate = 8000;
// FluidSynth's player moves on in steps of 64 samples, and takes up a new tempo at the step
// after it: it may end later than the tempo changes say by up to a step for each.
constexpr double kClockStepSeconds = 64.0 / kClockRate;

FluidClock PlayOnFluidClock(const QByteArray& file, double limitSeconds) {
    constexpr int kClockBlock = 256;
    struct Run {
        fluid_player_t* player = nullptr;
        long frames = 0;
        int totalTicks = -1;
        FluidClock clock;
    } run;
    const auto settings = std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)>(
        new_fluid_settings(), delete_fluid_settings);
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kClockRate);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    const auto synth = std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)>(
        new_fluid_synth(settings.get()), delete_fluid_synth);
    const auto player = std::unique_ptr<fluid_player_t, void (*)(fluid_player_t*)>(
        new_fluid_player(synth.get()), delete_fluid_player);
    run.player = player.get();
    fluid_player_add_mem(player.get(), file.constData(), file.size());
    fluid_player_set_playback_callback(
        player.get(),
        [](void* data, fluid_midi_event_t* event) {
            auto* run = static_cast<Run*>(data);
            if (fluid_midi_event_get_type(event) == 0x90 &&
                fluid_midi_event_get_velocity(event) > 0 && !run->clock.firstNote)
                run->clock.firstNote = double(run->frames) / kClockRate;
            return int(FLUID_OK);
        },
        &run);
    // The media player's own rule: a track ends at the tick of its last event.
    fluid_player_set_tick_callback(
        player.get(),
        [](void* data, int tick) {
            auto* run = static_cast<Run*>(data);
            if (run->totalTicks < 0)
                run->totalTicks = fluid_player_get_total_ticks(run->player);
            if (tick >= run->totalTicks && !run->clock.end)
                run->clock.end = double(run->frames) / kClockRate;
            return int(FLUID_OK);
        },
        &run);
    fluid_player_play(player.get());
    float samples[2 * kClockBlock];
    while (!run.clock.end && run.frames < limitSeconds * kClockRate) {
        fluid_synth_write_float(synth.get(), kClockBlock, samples, 0, 2, samples, 1, 2);
        run.frames += kClockBlock;
    }
    return run.clock;
}

// How the player measures `file`; the file must be one it plays.
MidiTiming Timing(const QByteArray& file) {
    const std::optional<PlayableMidi> playable = PlayableMidiFile(file);
    if (!playable)
        qFatal("the file is not one the player plays");
    return playable->timing;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// An event `seconds` after the one before, at the default tempo, and its bytes.
QByteArray At(double seconds, const char* hex) {
    return VarLen(static_cast<quint32>(std::lround(seconds * kTicksPerSecond))) +
           QByteArray::fromHex(hex);
}

// The texts of the player's refusals of a track that would hold the playlist up; %1 is the path.
QString RefusalText(int code) {
    switch (code) {
    case MediaPlayer::ErrTrackTooLong:
        return QStringLiteral("Musikfilen %1 er for lang: den varer over en time.");
    case MediaPlayer::ErrTrackSilent:
        return QStringLiteral("Musikfilen %1 er for stille: der er over et minut uden toner.");
    case MediaPlayer::ErrTrackWithoutNotes:
        return QStringLiteral("Musikfilen %1 har ingen toner.");
    default:
        return {};
    }
}

constexpr int kMutantsPerTrack = 40;

// Where `bytes` stand in `file`.
QList<qsizetype> Places(const QByteArray& file, const QByteArray& bytes) {
    QList<qsizetype> places;
    for (qsizetype at = file.indexOf(bytes); at >= 0; at = file.indexOf(bytes, at + 1))
        places.append(at);
    return places;
}

// The tempo changes of `file`, found by their bytes: each at its meta event's status byte.
QList<qsizetype> TempoPlaces(const QByteArray& file) {
    return Places(file, QByteArray::fromHex("FF5103"));
}

// `file` changed in one of four ways: one or two bytes after the header, to any value or to
// one at the edges of what the bytes of a MIDI file mean; the ticks a quarter note in the
// header; a tempo change; or the end of a track, put off. The new ticks, tempo or delay are
// drawn evenly on a logarithmic scale, from the smallest legal value to the largest.
QByteArray Mutant(QByteArray file, QRandomGenerator& random) {
    static constexpr char kEdges[] = {'\x00', '\x01', '\x7f', '\x80', '\xff'};
    const auto any = [&](qsizetype below) { return static_cast<int>(random.bounded(int(below))); };
    const auto upTo = [&](double largest) {
        return static_cast<quint32>(std::exp(random.generateDouble() * std::log(largest)));
    };
    const QList<qsizetype> tempos = TempoPlaces(file);
    const QList<qsizetype> ends = Places(file, QByteArray::fromHex("FF2F00"));
    switch (any(4)) {
    case 0:
        return file.left(12) + BigEndian(upTo(0x7FFF), 2) + file.mid(14);
    case 1:
        if (!tempos.isEmpty())
            return file.replace(tempos[any(tempos.size())] + 3, 3, BigEndian(upTo(0xFFFFFF), 3));
        break;
    case 2:
        if (!ends.isEmpty()) {
            // The end of track's delta time: its last byte has the top bit clear, the others set.
            const qsizetype end = ends[any(ends.size())];
            qsizetype delta = end - 1;
            while (delta > 14 && file[delta - 1] & 0x80)
                --delta;
            const QByteArray delay = VarLen(upTo(0x0FFFFFFF));
            const qsizetype chunk = file.lastIndexOf("MTrk", delta);
            const quint32 length = qFromBigEndian<quint32>(file.constData() + chunk + 4);
            file.replace(chunk + 4, 4, BigEndian(length + delay.size() - (end - delta), 4));
            return file.replace(delta, end - delta, delay);
        }
        break;
    }
    for (int change = 1 + any(2); change > 0; --change)
        file[14 + any(file.size() - 14)] =
            any(2) ? static_cast<char>(any(256)) : kEdges[any(std::size(kEdges))];
    return file;
}

// --- Playing offline -------------------------------------------------------------------------

// A player with offline output and the records of its notices.
struct OfflinePlayer {
    explicit OfflinePlayer(const QString& soundFont = MediaPlayer::DefaultSoundFont)
        : player(MediaPlayer::Output::Offline, soundFont) {
        QObject::connect(&player, &MediaPlayer::Notify,
                         [this] { notices.append(player.NotifyValue()); });
    }

    void OpenAndPlay(const QString& path) {
        player.SetFileName(path);
        player.SetWait(true);
        player.Open();
        player.Play();
    }

    // Renders about `seconds` of sound; queued notices are delivered unless told otherwise.
    // Returns the root mean square of the samples.
    double Render(double seconds, bool deliver = true) {
        double sumSquares = 0;
        long samples = 0;
        for (long frames = 0; frames < seconds * kRate; frames += kBlockFrames) {
            for (float sample : player.RenderOffline(kBlockFrames))
                sumSquares += sample * sample;
            samples += 2 * kBlockFrames;
            if (deliver)
                QCoreApplication::sendPostedEvents();
        }
        return samples > 0 ? std::sqrt(sumSquares / samples) : 0;
    }

    // Renders until a notice arrives, at most `limit` seconds; returns the seconds rendered.
    double RenderUntilNotice(double limit, double* rms = nullptr) {
        const qsizetype before = notices.size();
        double sumSquares = 0;
        long frames = 0;
        while (notices.size() == before && frames < limit * kRate) {
            for (float sample : player.RenderOffline(kBlockFrames))
                sumSquares += sample * sample;
            frames += kBlockFrames;
            QCoreApplication::sendPostedEvents();
        }
        if (rms)
            *rms = std::sqrt(sumSquares / (2.0 * frames));
        return frames / kRate;
    }

    MediaPlayer player;
    Notices notices;
};

// alsa-lib reports a missing sound card on stderr by itself; the test keeps its output clean.
class QuietStderr {
public:
    QuietStderr()
        : m_saved(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~QuietStderr() {
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }

private:
    int m_saved;
};

QString TrackPath(int number) {
    return QStringLiteral(KAVOLI_SOUND_DIR "/mus%1.mid").arg(number);
}

constexpr double kSilence = 1e-4;
constexpr double kAudible = 0.003;

} // namespace

class TestMediaPlayer : public QObject {
    Q_OBJECT

private:
    TestAudioOutputs m_outputs;
    QTemporaryDir m_dir;

    // Writes `bytes` into the test folder and returns the path.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QString NotePath(double seconds) {
        return WriteFile(QString("note%1.mid").arg(seconds), NoteFile(seconds));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void shippedTrackPlaysToItsEndWithOneSuccessfulNotice_data() {
        QTest::addColumn<int>("number");
        for (int number = 0; number <= 6; ++number)
            QTest::addRow("mus%d", number) << number;
    }

    void shippedTrackPlaysToItsEndWithOneSuccessfulNotice() {
        QFETCH(int, number);
        const double expected = Timing(ReadFile(TrackPath(number))).seconds;
        QVERIFY2(expected > 10, "the track file is missing or too short");
        OfflinePlayer offline;
        offline.OpenAndPlay(TrackPath(number));
        offline.player.SetNotify(true);
        QCOMPARE(offline.player.Error(), MediaPlayer::NoError);

        double rms = 0;
        const double seconds = offline.RenderUntilNotice(expected + 10, &rms);
        QCOMPARE(offline.notices, Notices{Result::Successful});
        QVERIFY2(
            std::fabs(seconds - expected) < 1.0,
            qPrintable(QString("ended after %1 s, file lasts %2 s").arg(seconds).arg(expected)));
        QVERIFY2(rms > kAudible, qPrintable(QString("too quiet: %1").arg(rms)));

        offline.Render(4);
        QCOMPARE(offline.notices, Notices{Result::Successful});
    }

    void playWithNoticeSwitchedOffGivesNoNoticeAndOnlyThatPlayIsSilentOfIt() {
        OfflinePlayer offline;
        offline.player.SetFileName(NotePath(1));
        offline.player.Open();
        offline.player.SetNotify(false);
        offline.player.Play();
        QVERIFY(offline.Render(0.5) > kAudible);
        offline.Render(3);
        QCOMPARE(offline.notices, Notices{});

        offline.player.Play();
        QVERIFY(std::fabs(offline.RenderUntilNotice(5) - 1.0) < 0.1);
        QCOMPARE(offline.notices, Notices{Result::Successful});
    }

    void stopDuringTrackSilencesItAndReportsByItsNoticeSetting_data() {
        QTest::addColumn<bool>("notify");
        QTest::addColumn<Notices>("expected");
        QTest::newRow("notice on") << true << Notices{Result::Aborted, Result::Successful};
        QTest::newRow("notice off") << false << Notices{};
    }

    void stopDuringTrackSilencesItAndReportsByItsNoticeSetting() {
        QFETCH(bool, notify);
        QFETCH(Notices, expected);
        OfflinePlayer offline;
        offline.OpenAndPlay(NotePath(3));
        offline.player.SetNotify(true);
        QVERIFY(offline.Render(1) > kAudible);

        offline.player.SetNotify(notify);
        offline.player.Stop();
        QCOMPARE(offline.player.Error(), MediaPlayer::NoError);
        QCOMPARE(offline.notices, Notices{}); // notices come through the event loop
        offline.Render(0.5);                  // the reverb dies away
        QVERIFY(offline.Render(0.5) < kSilence);
        offline.Render(3); // past the track's end
        QCOMPARE(offline.notices, expected);
    }

    void stopOfTrackThatEndedReportsOnlyTheStop() {
        OfflinePlayer offline;
        offline.OpenAndPlay(NotePath(1));
        offline.RenderUntilNotice(3);
        offline.player.SetNotify(true);
        offline.player.Stop();
        offline.Render(0.1);
        QCOMPARE(offline.notices, (Notices{Result::Successful, Result::Successful}));
    }

    void commandsWithNothingOpenFail() {
        OfflinePlayer offline;
        offline.player.SetNotify(true);
        QVERIFY_THROWS_EXCEPTION(MediaPlayerError, offline.player.Stop());
        QCOMPARE(offline.player.Error(), MediaPlayer::ErrNotOpen);
        QVERIFY(!offline.player.ErrorMessage().isEmpty());

        offline.player.Play(); // a failed play only sets the error code
        QCOMPARE(offline.player.Error(), MediaPlayer::ErrNotOpen);
        offline.Render(0.1);
        QCOMPARE(offline.notices, (Notices{Result::Failure, Result::Failure}));
    }

    void openOfAnotherTrackLeavesNoNoticeOfTheFirst_data() {
        QTest::addColumn<double>("firstPlayed");
        QTest::addColumn<bool>("deliverFirst");
        QTest::newRow("first track cut short") << 0.5 << true;
        QTest::newRow("first track's end still queued") << 1.5 << false;
    }

    void openOfAnotherTrackLeavesNoNoticeOfTheFirst() {
        QFETCH(double, firstPlayed);
        QFETCH(bool, deliverFirst);
        OfflinePlayer offline;
        offline.OpenAndPlay(NotePath(1));
        offline.player.SetNotify(true);
        offline.Render(firstPlayed, deliverFirst);

        offline.player.SetNotify(false); // as the game does before it opens the next track
        offline.OpenAndPlay(NotePath(2));
        offline.Render(1.5);
        QCOMPARE(offline.notices, Notices{});
        QVERIFY(std::fabs(1.5 + offline.RenderUntilNotice(5) - 2.0) < 0.1);
        QCOMPARE(offline.notices, Notices{Result::Successful});
    }

    void playDuringTrackRestartsItAndSupersedesTheFirstPlay() {
        OfflinePlayer offline;
        offline.OpenAndPlay(NotePath(2));
        offline.Render(1);
        offline.player.Play();
        const double seconds = offline.RenderUntilNotice(5);
        QCOMPARE(offline.notices, Notices{Result::Superseded});
        QVERIFY(seconds < 0.1);
        QVERIFY(std::fabs(offline.RenderUntilNotice(5) - 2.0) < 0.1);
        QCOMPARE(offline.notices, (Notices{Result::Superseded, Result::Successful}));
    }

    // The completion handler opens and plays the next track from within the notice.
    void nextTrackOpenedFromTheNoticePlaysToItsOwnEnd() {
        OfflinePlayer offline;
        const QString second = NotePath(2);
        QObject::connect(&offline.player, &MediaPlayer::Notify, [&] {
            if (offline.notices.size() > 1)
                return;
            offline.player.SetNotify(false);
            offline.OpenAndPlay(second);
            offline.player.SetNotify(true);
        });
        offline.OpenAndPlay(NotePath(1));
        offline.player.SetNotify(true);
        QVERIFY(std::fabs(offline.RenderUntilNotice(5) - 1.0) < 0.1);
        QVERIFY(std::fabs(offline.RenderUntilNotice(5) - 2.0) < 0.1);
        QCOMPARE(offline.notices, (Notices{Result::Successful, Result::Successful}));
        QCOMPARE(offline.player.FileName(), second);
    }

    void destroyingThePlayerDropsItsQueuedEnd() {
        auto offline = std::make_unique<OfflinePlayer>();
        offline->OpenAndPlay(NotePath(1));
        offline->Render(1.5, false);
        offline.reset();
        QCoreApplication::sendPostedEvents(); // nothing left to reach the player
    }

    void openOfBadFileFailsClosesTheTrackAndLeavesThePlayerUsable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        const QByteArray good = NoteFile(1);
        const QByteArray track = good.mid(14);
        QByteArray noise(256, 0);
        QRandomGenerator random(7);
        for (char& byte : noise)
            byte = static_cast<char>(random.bounded(256));

        QTest::newRow("missing file") << "" << QByteArray() << MediaPlayer::ErrFileNotFound;
        QTest::newRow("empty file") << "empty.mid" << QByteArray() << MediaPlayer::ErrInvalidFile;
        QTest::newRow("truncated file")
            << "truncated.mid" << good.left(good.size() - 4) << MediaPlayer::ErrInvalidFile;
        QTest::newRow("random bytes") << "noise.mid" << noise << MediaPlayer::ErrInvalidFile;
        QTest::newRow("text file")
            << "text.mid" << QByteArray("mus0.mid\r\nmus1.mid\r\n") << MediaPlayer::ErrInvalidFile;
        QTest::newRow("division 0")
            << "division0.mid" << Header(1, 0) + track << MediaPlayer::ErrInvalidFile;
        QTest::newRow("SMPTE division")
            << "smpte.mid" << Header(1, 0xE728) + track << MediaPlayer::ErrInvalidFile;
        QTest::newRow("header only")
            << "header.mid" << Header(1, kDivision) << MediaPlayer::ErrInvalidFile;
        QTest::newRow("fewer tracks than the header names")
            << "tracks.mid" << Header(2, kDivision) + track << MediaPlayer::ErrInvalidFile;

        // Files that FluidSynth drops on the audio thread without a word, or that the MIDI file
        // standard calls malformed.
        const QByteArray end = QByteArray::fromHex("00FF2F00");
        const auto bad = [&](const char* name, const QByteArray& events) {
            QTest::newRow(name) << QString(name) + ".mid" << Track(events)
                                << MediaPlayer::ErrInvalidFile;
        };
        bad("delta time of five bytes", QByteArray::fromHex("8080808000903C40") + end);
        bad("running status without a status", QByteArray::fromHex("003C40") + end);
        bad("event running past the chunk end", QByteArray::fromHex("00903C408360803C"));
        bad("data byte with its top bit set", QByteArray::fromHex("00903CC0") + end);
        bad("running status after a meta event", QByteArray::fromHex("00903C4000FF01006040"));
        bad("escape event", QByteArray::fromHex("00F70100") + end);
        bad("system message", QByteArray::fromHex("00F20000") + end);
        bad("tempo of two bytes", QByteArray::fromHex("00FF510207A1") + end);
        bad("tempo of zero", QByteArray::fromHex("00FF5103000000") + end);
        bad("end of track with data", QByteArray::fromHex("00FF2F0100"));
        bad("meta event of a type above 127", QByteArray::fromHex("00FF8100") + end);
        bad("sysex running past the chunk end", QByteArray::fromHex("00F00A0102") + end);
        bad("length in ticks beyond the player's count",
            QByteArray::fromHex("FFFFFF7FFF0100").repeated(9) + end);
        bad("more events than the player takes", BurstFile(100000));
        QByteArray manyTracks = Header(129, kDivision);
        for (int i = 0; i < 129; ++i)
            manyTracks += Chunk("MTrk", end);
        QTest::newRow("129 tracks") << "tracks129.mid" << manyTracks << MediaPlayer::ErrInvalidFile;
        QTest::newRow("larger than 1 MB")
            << "large.mid" << good + QByteArray(MediaPlayer::MaxTrackBytes, '\0')
            << MediaPlayer::ErrFileTooLarge;
    }

    void openOfBadFileFailsClosesTheTrackAndLeavesThePlayerUsable() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        const QString path =
            name.isEmpty() ? m_dir.filePath("missing.mid") : WriteFile(name, bytes);
        OfflinePlayer offline;
        offline.OpenAndPlay(NotePath(2));
        offline.Render(0.5);

        offline.player.SetFileName(path);
        try {
            offline.player.Open();
            QFAIL("Open did not throw");
        } catch (const MediaPlayerError& error) {
            QCOMPARE(error.Code(), code);
            QCOMPARE(error.Message(), offline.player.ErrorMessage());
        }
        QCOMPARE(offline.player.Error(), code);
        QVERIFY(offline.player.ErrorMessage().contains(path));
        offline.Render(0.5);
        QVERIFY(offline.Render(0.5) < kSilence);
        offline.Render(1); // past the end of the first track
        QCOMPARE(offline.notices, Notices{});
        QVERIFY_THROWS_EXCEPTION(MediaPlayerError, offline.player.Stop());

        offline.OpenAndPlay(NotePath(1));
        QVERIFY(std::fabs(offline.RenderUntilNotice(5) - 1.0) < 0.1);
        QCOMPARE(offline.notices, Notices{Result::Successful});
    }

    void openWithBadSoundFontFails_data() {
        QTest::addColumn<QString>("soundFont");
        QTest::addColumn<int>("code");
        QTest::newRow("missing") << m_dir.filePath("none.sf2") << MediaPlayer::ErrNoSoundFont;
        QTest::newRow("a folder") << m_dir.path() << MediaPlayer::ErrNoSoundFont;
        QTest::newRow("no sound font")
            << WriteFile("midi.sf2", NoteFile(1)) << MediaPlayer::ErrSoundFontFailed;
    }

    void openWithBadSoundFontFails() {
        QFETCH(QString, soundFont);
        QFETCH(int, code);
        OfflinePlayer offline(soundFont);
        offline.player.SetFileName(NotePath(1));
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY_THROWS_EXCEPTION(MediaPlayerError, offline.player.Open());
            QCOMPARE(offline.player.Error(), code);
            QVERIFY(offline.player.ErrorMessage().contains(soundFont));
        }
        offline.player.Play();
        QCOMPARE(offline.player.Error(), MediaPlayer::ErrNotOpen);
        QVERIFY(offline.Render(0.1) == 0);
    }

    // What a player can put in the program folder in place of a track: each fails at once.
    void openOfHostileEntryFailsAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("FIFO") << "fifo" << MediaPlayer::ErrFileUnreadable;
        QTest::newRow("link to /dev/zero") << "zero" << MediaPlayer::ErrFileUnreadable;
        QTest::newRow("folder") << "folder" << MediaPlayer::ErrFileUnreadable;
    }

    void openOfHostileEntryFailsAtOnce() {
        QFETCH(QString, kind);
        QFETCH(int, code);
        const QString path = m_dir.filePath("hostile-" + kind + ".mid");
        const QByteArray name = QFile::encodeName(path);
        if (kind == "fifo")
            QVERIFY(mkfifo(name.constData(), 0600) == 0);
        else if (kind == "zero")
            QVERIFY(symlink("/dev/zero", name.constData()) == 0);
        else
            QVERIFY(QDir().mkdir(path));
        OfflinePlayer offline;
        offline.player.SetFileName(path);
        QVERIFY_THROWS_EXCEPTION(MediaPlayerError, offline.player.Open());
        QCOMPARE(offline.player.Error(), code);
        QCOMPARE(offline.player.ErrorMessage(),
                 QStringLiteral("Musikfilen %1 kan ikke læses.").arg(path));
    }

    // Files that FluidSynth plays to their end, though the MIDI file standard would frown on
    // them or FluidSynth itself would stumble over their extra chunks.
    void fileThatFluidSynthPlaysPlaysToItsEnd_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray note = NoteFile(1);
        const QByteArray header = note.left(14);
        const QByteArray track = note.mid(14);
        QTest::newRow("chunks of unknown kinds") << header + Chunk("XFIH", QByteArray(56, 'x')) +
                                                        track +
                                                        Chunk("XFKM", QByteArray(3, '\xff'));
        QTest::newRow("a NUL after the last track") << note + QByteArray(1, '\0');
        QTest::newRow("a line end after the last track") << note + QByteArray("\r\n");
        QTest::newRow("padded to a block of 512 bytes")
            << note + QByteArray(512 - note.size(), '\0');
        QTest::newRow("a chunk cut short after the last track") << note + QByteArray("MTrk\0\0");
        QTest::newRow("format 2") << Header(1, kDivision, 2) + track;
        QTest::newRow("format 2, two tracks at once") << Header(2, kDivision, 2) + track + track;
    }

    void fileThatFluidSynthPlaysPlaysToItsEnd() {
        QFETCH(QByteArray, bytes);
        OfflinePlayer offline;
        try {
            offline.OpenAndPlay(WriteFile("plays.mid", bytes));
        } catch (const MediaPlayerError& error) {
            QFAIL(qPrintable(error.Message()));
        }
        offline.player.SetNotify(true);
        double rms = 0;
        QVERIFY(std::fabs(offline.RenderUntilNotice(5, &rms) - 1.0) < 0.1);
        QCOMPARE(offline.notices, Notices{Result::Successful});
        QVERIFY(rms > kAudible);
    }

    // Tracks measured at open, with their tempo changes: one that would hold the playlist up
    // (longer than an hour, silent for more than a minute, or without a note) does not open.
    // A held note of an organ sounds until it is let go; one of a piano, the instrument of a
    // channel without a program change, or a drum, dies away within seconds.
    // Beside each, its counterpart within the limits; FluidSynth's clock agrees with what the
    // player measures of those.
    void openRefusesTrackThatWouldHoldThePlaylistUp_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        const int ok = MediaPlayer::NoError;
        const int tooLong = MediaPlayer::ErrTrackTooLong;
        const int silent = MediaPlayer::ErrTrackSilent;
        const int noNotes = MediaPlayer::ErrTrackWithoutNotes;
        const QByteArray end = At(0, "FF2F00");
        const QByteArray largestDelta = QByteArray::fromHex("FFFFFF7F");
        const QByteArray organ = At(0, "C013"); // program 19, the church organ
        const auto twoNotes = [&](double pause) {
            return At(0, "903C40") + At(1, "803C40") + At(pause, "903E40") + At(1, "803E40") + end;
        };
        QTest::newRow("first note after 59 s")
            << Track(At(59, "903C40") + At(1, "803C40") + end) << ok;
        QTest::newRow("first note after 61 s")
            << Track(At(61, "903C40") + At(1, "803C40") + end) << silent;
        QTest::newRow("59 s between two notes") << Track(twoNotes(59)) << ok;
        QTest::newRow("61 s between two notes") << Track(twoNotes(61)) << silent;
        QTest::newRow("59 s from the last note to the end")
            << Track(At(0, "903C40") + At(1, "803C40") + At(59, "FF2F00")) << ok;
        QTest::newRow("61 s from the last note to the end")
            << Track(At(0, "903C40") + At(1, "803C40") + At(61, "FF2F00")) << silent;
        QTest::newRow("an organ note held for two minutes")
            << Track(organ + At(0, "903C40") + At(120, "803C40") + end) << ok;
        QTest::newRow("a piano note held for two minutes dies away")
            << Track(At(0, "903C40") + At(120, "803C40") + end) << silent;
        QTest::newRow("a piano note held for 69 s and the end dies away in time")
            << Track(At(0, "903C40") + At(69, "803C40") + end) << ok;
        QTest::newRow("a piano note never let go, the end after 85 s")
            << Track(At(0, "903C40") + At(85, "FF2F00")) << silent;
        QTest::newRow("an organ note never let go, the end after 85 s")
            << Track(organ + At(0, "903C40") + At(85, "FF2F00")) << ok;
        QTest::newRow("a drum held for two minutes dies away, whatever its program")
            << Track(At(0, "C913") + At(0, "993C40") + At(120, "893C40") + end) << silent;
        QTest::newRow("a piano key struck again sounds anew")
            << Track(At(0, "903C40") + At(50, "903C40") + At(50, "803C40") + end) << ok;
        QTest::newRow("a program change makes the next note an organ's")
            << Track(At(0, "903C40") + At(1, "803C40") + organ + At(0, "903C40") +
                     At(120, "803C40") + end)
            << ok;
        QTest::newRow("a note-off of another key leaves the note sounding")
            << Track(organ + At(0, "903C40") + At(1, "803E40") + At(61, "803C40") + end) << ok;
        QTest::newRow("a note-off of another channel leaves the note sounding")
            << Track(organ + At(0, "903C40") + At(1, "813C40") + At(61, "803C40") + end) << ok;
        QTest::newRow("a note-on of velocity 0 ends the note")
            << Track(At(0, "903C40") + At(1, "903C00") + At(61, "903C40") + At(1, "803C40") + end)
            << silent;
        // 1,000,000 and 250,000 microseconds a quarter note: half and twice the default speed.
        QTest::newRow("a 40 s pause played half as fast")
            << Track(At(0, "FF51030F4240") + twoNotes(40)) << silent;
        QTest::newRow("a 100 s pause played twice as fast")
            << Track(At(0, "FF510303D090") + twoNotes(100)) << ok;
        QTest::newRow("a 40 s pause played half as fast by another track's tempo")
            << Header(2, kDivision, 1) + Chunk("MTrk", At(0, "FF51030F4240") + end) +
                   Chunk("MTrk", twoNotes(40))
            << silent;
        QTest::newRow("an organ note held for 59 min 59 s")
            << Track(organ + At(0, "903C40") + At(3599, "803C40") + end) << ok;
        QTest::newRow("a piano note held for 59 min 59 s")
            << Track(At(0, "903C40") + At(3599, "803C40") + end) << silent;
        QTest::newRow("a note held for 60 min 1 s")
            << Track(At(0, "903C40") + At(3601, "803C40") + end) << tooLong;
        // 96 ticks a quarter note: 16 days of waiting.
        QTest::newRow("33 bytes: one note after the largest legal delta")
            << Header(1, 96) + Chunk("MTrk", largestDelta + QByteArray::fromHex("903C40") + end)
            << tooLong;
        QTest::newRow("one note, then the largest legal delta to the end")
            << Track(At(0, "903C40") + At(1, "803C40") + largestDelta +
                     QByteArray::fromHex("FF2F00"))
            << tooLong;
        QTest::newRow("no note") << Track(At(1, "FF2F00")) << noNotes;
        QTest::newRow("only note-ons of velocity 0")
            << Track(At(0, "903C00") + At(1, "803C40") + end) << noNotes;
        QTest::newRow("no note, and the largest legal delta to the end")
            << Track(largestDelta + QByteArray::fromHex("FF2F00")) << noNotes;
    }

    void openRefusesTrackThatWouldHoldThePlaylistUp() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        const QString path = WriteFile("measured.mid", bytes);
        OfflinePlayer offline;
        offline.player.SetFileName(path);
        if (code != MediaPlayer::NoError) {
            QVERIFY_THROWS_EXCEPTION(MediaPlayerError, offline.player.Open());
            QCOMPARE(offline.player.Error(), code);
            QCOMPARE(offline.player.ErrorMessage(), RefusalText(code).arg(path));
            return;
        }
        try {
            offline.player.Open();
        } catch (const MediaPlayerError& error) {
            QFAIL(qPrintable(error.Message()));
        }
        const MidiTiming timing = Timing(bytes);
        const FluidClock clock = PlayOnFluidClock(bytes, MediaPlayer::MaxTrackSeconds + 60);
        QVERIFY(clock.end);
        QVERIFY2(std::fabs(*clock.end - timing.seconds) < 0.1,
                 qPrintable(QString("FluidSynth ends after %1 s, the player measured %2 s")
                                .arg(*clock.end)
                                .arg(timing.seconds)));
    }

    // Mutants of the shipped tracks, each with a byte or two changed: every one that opens
    // sounds within a minute and ends within an hour, on FluidSynth's own clock. The player's
    // measure is never shorter than FluidSynth's play.
    void mutantOfShippedTrackThatOpensSoundsSoonAndEnds_data() {
        QTest::addColumn<int>("number");
        for (int number = 0; number <= 6; ++number)
            QTest::addRow("mus%d", number) << number;
    }

    void mutantOfShippedTrackThatOpensSoundsSoonAndEnds() {
        QFETCH(int, number);
        const QByteArray track = ReadFile(TrackPath(number));
        QRandomGenerator random(number + 1);
        OfflinePlayer offline;
        std::map<int, int> mutantsByError;
        for (int mutantNumber = 0; mutantNumber < kMutantsPerTrack; ++mutantNumber) {
            const QByteArray mutant = Mutant(track, random);
            offline.player.SetFileName(WriteFile("mutant.mid", mutant));
            try {
                offline.player.Open();
            } catch (const MediaPlayerError& error) {
                ++mutantsByError[error.Code()];
                continue;
            }
            ++mutantsByError[MediaPlayer::NoError];
            const double measured = Timing(mutant).seconds;
            const double allowance = (TempoPlaces(mutant).size() + 1) * kClockStepSeconds;
            const FluidClock clock = PlayOnFluidClock(mutant, MediaPlayer::MaxTrackSeconds + 60);
            const QByteArray name = QByteArray::number(mutantNumber) + " (" + mutant.toHex() + ")";
            QVERIFY2(clock.firstNote &&
                         *clock.firstNote <= MediaPlayer::MaxSilenceSeconds + allowance,
                     "no note within a minute: mutant " + name);
            QVERIFY2(clock.end && *clock.end <= measured + allowance,
                     qPrintable(QString("FluidSynth ends after %1 s, the player measured %2 s: "
                                        "mutant %3")
                                    .arg(clock.end.value_or(-1))
                                    .arg(measured)
                                    .arg(mutantNumber)));
            QVERIFY(measured <= MediaPlayer::MaxTrackSeconds);
        }
        QString outcome;
        for (const auto& [code, mutants] : mutantsByError)
            outcome += code == MediaPlayer::NoError
                           ? QString(" %1 open;").arg(mutants)
                           : QString(" %1 refused with error %2;").arg(mutants).arg(code);
        qInfo("mus%d:%s", number, qPrintable(outcome));
    }

    // A play whose sound is never rendered, as with an audio thread that is stuck, ends with a
    // failure notice and is cut off.
    void playThatNeverTicksEndsWithFailure() {
        OfflinePlayer offline;
        offline.OpenAndPlay(NotePath(3));
        offline.player.SetNotify(true);
        QTRY_COMPARE_WITH_TIMEOUT(offline.notices, Notices{Result::Failure}, 10000);
        QVERIFY(offline.Render(0.5) < kSilence);
        offline.Render(4);
        QCOMPARE(offline.notices, Notices{Result::Failure});
    }

    void missingFluidSynthLibraryFailsToOpen() {
        MediaPlayer player(MediaPlayer::Output::Offline, MediaPlayer::DefaultSoundFont,
                           "libfluidsynth-none.so.3");
        player.SetFileName(NotePath(1));
        QVERIFY_THROWS_EXCEPTION(MediaPlayerError, player.Open());
        QCOMPARE(player.Error(), MediaPlayer::ErrNoSynthLibrary);
        QCOMPARE(
            player.ErrorMessage(),
            QStringLiteral("Programmet FluidSynth, som spiller musikken, er ikke installeret."));
    }

    // Without a sound device the open fails, and leaves no thread and no memory behind.
    void failedOpenOfAudioOutputLeavesNothingBehind() {
        {
            // FluidSynth itself is loaded, as by the first music on of a run.
            MediaPlayer loader(MediaPlayer::Output::Offline, m_dir.filePath("none.sf2"));
            loader.SetFileName(NotePath(1));
            QVERIFY_THROWS_EXCEPTION(MediaPlayerError, loader.Open());
            QCOMPARE(loader.Error(), MediaPlayer::ErrNoSoundFont);
        }
        m_outputs.UseNoDevice();
        const int threadsBefore = ThreadCount();
        const long memoryBefore = ResidentKb();
        MediaPlayer player;
        player.SetDeviceType(MediaPlayer::DeviceType::AutoSelect);
        player.SetFileName(NotePath(1));
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                const QuietStderr quiet;
                player.Open();
                QFAIL("the open did not fail");
            } catch (const MediaPlayerError& error) {
                QCOMPARE(error.Code(), MediaPlayer::ErrNoAudioOutput);
            }
            QCOMPARE(player.Error(), MediaPlayer::ErrNoAudioOutput);
            QCOMPARE(player.ErrorMessage(),
                     QStringLiteral("Der er ingen lydenhed at spille musikken på."));
            QCOMPARE(ThreadCount(), threadsBefore);
            const long grownKb = ResidentKb() - memoryBefore;
            QVERIFY2(grownKb < 4 * 1024, qPrintable(QString("grew by %1 kB").arg(grownKb)));
            QVERIFY_THROWS_EXCEPTION(MediaPlayerError, player.Stop());
        }
        QVERIFY_THROWS_EXCEPTION(std::logic_error, player.RenderOffline(64));
    }

    // The sounds' loader starts the shared synthesizer and is held inside it: its FluidSynth
    // library is a pipe that no one writes yet. Open and Play return meanwhile, with no error;
    // once that start has ended (the library turns out no library) the play ends with the
    // start's failure, or, stopped meanwhile, leaves nothing to play and no notice.
    void openWhileTheSoundsStartTheSynthesizerDoesNotWait_data() {
        QTest::addColumn<bool>("stopWhileWaiting");
        QTest::newRow("the waiting play fails as the start failed") << false;
        QTest::newRow("stopped while waiting") << true;
    }

    void openWhileTheSoundsStartTheSynthesizerDoesNotWait() {
        QFETCH(bool, stopWhileWaiting);
        // Each row its own name: the outcome of loading a library is kept for its name.
        const QByteArray library =
            QFile::encodeName(m_dir.filePath(QString("held%1.so").arg(int(stopWhileWaiting))));
        QCOMPARE(mkfifo(library.constData(), 0600), 0);
        const auto synthesizer = std::make_shared<Synthesizer>(
            Synthesizer::Output::Offline, Synthesizer::DefaultSoundFont, library.constData());
        // Lets the loader go if the commands below wait for it after all (a hang guard). The
        // threads start first: a thread's start waits while a library is being opened.
        std::atomic<int> writer = -1;
        std::atomic<bool> letGo = false;
        std::thread guard([&] {
            for (int tenth = 0; tenth < 300 && !letGo; ++tenth)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!letGo.exchange(true))
                close(writer);
        });
        std::thread sounds([synthesizer] { synthesizer->Start(Synthesizer::User::Sounds); });
        // A writer's open of the pipe succeeds once the loader has it open for reading.
        QVERIFY(QTest::qWaitFor(
            [&] { return (writer = open(library.constData(), O_WRONLY | O_NONBLOCK)) >= 0; },
            10000));

        MediaPlayer player(synthesizer);
        Notices notices;
        connect(&player, &MediaPlayer::Notify, [&] { notices.append(player.NotifyValue()); });
        player.SetFileName(NotePath(1));
        std::optional<int> thrown;
        try {
            player.Open();
            player.Play();
            if (stopWhileWaiting)
                player.Stop();
        } catch (const MediaPlayerError& error) {
            thrown = error.Code();
        }
        const bool returnedWhileHeld = !letGo.exchange(true);
        if (returnedWhileHeld)
            close(writer);
        guard.join();
        sounds.join();
        QVERIFY2(returnedWhileHeld, "the commands waited for the other start");
        QCOMPARE(thrown, std::nullopt);
        QCOMPARE(player.Error(), MediaPlayer::NoError);

        if (stopWhileWaiting) {
            QTest::qWait(50);
            QCOMPARE(notices, Notices{});
            player.Play();
            QCOMPARE(player.Error(), MediaPlayer::ErrNotOpen);
        } else {
            QTRY_COMPARE(notices, Notices{Result::Failure});
            QCOMPARE(player.Error(), MediaPlayer::ErrNoSynthLibrary);
        }
    }

    // While the audio thread works through a burst of notes all at tick 0, Stop and Open do not
    // wait for it; the stop lets the audio thread go.
    void commandDuringBurstOfNotesReturns_data() {
        QTest::addColumn<bool>("stop");
        QTest::newRow("Stop") << true;
        QTest::newRow("Open of another track") << false;
    }

    void commandDuringBurstOfNotesReturns() {
        QFETCH(bool, stop);
        m_outputs.UseNullDevice();
        const QString burst = WriteFile("burst.mid", BurstFile(99990));
        const int threadsBefore = ThreadCount();
        MediaPlayer player;
        player.SetFileName(burst);
        player.Open();
        player.Play();
        QCOMPARE(ThreadCount(), threadsBefore + 1); // the audio thread
        QTest::qWait(300);
        QElapsedTimer timer;
        timer.start();
        if (stop) {
            player.Stop();
            QCOMPARE(ThreadCount(), threadsBefore);
        } else {
            player.SetFileName(NotePath(1));
            player.Open();
        }
        QVERIFY2(timer.elapsed() < 10000, "the command waited for the burst"); // a hang guard
        QCOMPARE(player.Error(), MediaPlayer::NoError);
    }
};

QTEST_GUILESS_MAIN(TestMediaPlayer)
#include "test_media_player.moc"
