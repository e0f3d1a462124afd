// The media player over FluidSynth, rendered offline: the shipped tracks play to their end with
// one notice, the notice rules of open, play and stop, the errors of open, files that FluidSynth
// would drop, and plays that never tick. Through the real audio output: a failed open that
// leaves nothing behind, and Stop and Open while a burst of notes plays.

#include "platform/MediaPlayer.h"
#include "platform/MidiBytes.h"
#include "platform/TestAudioOutputs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>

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

// --- The tempo map of a shipped track --------------------------------------------------------

quint32 ReadBigEndian(const QByteArray& bytes, qsizetype at, int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<quint8>(bytes[at + i]);
    return value;
}

quint32 ReadVarLen(const QByteArray& bytes, qsizetype& at) {
    quint32 value = 0;
    quint8 byte = 0;
    do {
        byte = static_cast<quint8>(bytes[at++]);
        value = value << 7 | (byte & 0x7F);
    } while (byte & 0x80);
    return value;
}

// Reads one track chunk's events: the tempo changes into `tempo`; returns its last tick.
long ReadTrackTempo(const QByteArray& bytes, qsizetype at, qsizetype end,
                    std::map<long, double>& tempo) {
    long tick = 0;
    int running = 0;
    while (at < end) {
        tick += ReadVarLen(bytes, at);
        int status = static_cast<quint8>(bytes[at++]);
        if (status == 0xFF) {
            const int type = static_cast<quint8>(bytes[at++]);
            const quint32 length = ReadVarLen(bytes, at);
            if (type == 0x51)
                tempo[tick] = ReadBigEndian(bytes, at, 3);
            at += length;
        } else if (status == 0xF0 || status == 0xF7) {
            at += ReadVarLen(bytes, at);
        } else {
            if (status < 0x80) {
                status = running;
                --at;
            }
            running = status;
            const int kind = status & 0xF0;
            at += kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        }
    }
    return tick;
}

// Seconds from the start of a MIDI file to its last event, following its tempo map.
double FileSeconds(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    std::map<long, double> tempo{{0, 500000.0}}; // tick -> microseconds a quarter note
    long lastTick = 0;
    for (qsizetype at = 14; at + 8 <= bytes.size(); at += 8 + ReadBigEndian(bytes, at + 4, 4)) {
        const qsizetype end = at + 8 + ReadBigEndian(bytes, at + 4, 4);
        lastTick = std::max(lastTick, ReadTrackTempo(bytes, at + 8, end, tempo));
    }
    const double division = ReadBigEndian(bytes, 12, 2);
    double seconds = 0;
    for (auto it = tempo.begin(); it != tempo.end() && it->first < lastTick; ++it) {
        const auto next = std::next(it);
        const long until = next == tempo.end() ? lastTick : std::min(next->first, lastTick);
        seconds += (until - it->first) * it->second / 1e6 / division;
    }
    return seconds;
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
        const double expected = FileSeconds(TrackPath(number));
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

    // The MIDI file standard tells readers to skip chunks they do not know; FluidSynth does not.
    void fileWithUnknownChunksPlaysToItsEnd() {
        const QByteArray note = NoteFile(1);
        const QByteArray file = note.left(14) + Chunk("XFIH", QByteArray(56, 'x')) + note.mid(14) +
                                Chunk("XFKM", QByteArray(3, '\xff'));
        OfflinePlayer offline;
        offline.OpenAndPlay(WriteFile("unknown-chunks.mid", file));
        offline.player.SetNotify(true);
        double rms = 0;
        QVERIFY(std::fabs(offline.RenderUntilNotice(5, &rms) - 1.0) < 0.1);
        QCOMPARE(offline.notices, Notices{Result::Successful});
        QVERIFY(rms > kAudible);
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
