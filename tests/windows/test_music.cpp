/*
 * Drives the main window's music controls through the window test kit and checks the player, the
 * stored playlist position and the on and off buttons afterwards. Each test builds a program
 * folder of snd/musN.mid files made from one short MIDI track. It starts the program with an audio
 * output chosen through m_outputs or with the Offline output, then clicks BitBtn14 to switch the
 * music on and BitBtn7 to switch it off. Offline output moves only when RenderOffline is called,
 * so a track ends normally only when rendered, and an unrendered track ends with a failure notice
 * instead.
 */
#include "windows/WindowTestKit.h"

#include "game/Playlist.h"
#include "game/vend.h"
#include "platform/MediaPlayer.h"
#include "platform/TestAudioOutputs.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// A Standard MIDI File of one short note: enough for a track that plays and ends.
QByteArray ShortTrack() {
    const QByteArray events = QByteArray::fromHex("00903C40"   // note on
                                                  "8360803C40" // a quarter later: note off
                                                  "00FF2F00"); // end of track
    QByteArray file = QByteArray::fromHex("4D546864000000060001000101E0"); // MThd, 480 per quarter
    file += "MTrk";
    // The chunk length is three zero bytes followed by one byte taken from events.size(), so it is
    // only right while the event list stays under 256 bytes.
    file += QByteArray::fromHex("000000") + char(events.size());
    return file + events;
}

// Adds snd and musN.mid for N from 0 to tracks-1; the default of 7 gives mus0.mid to mus6.mid, the
// names the regular expressions and the played set below expect.
void AddTracks(TestProgramFolder& folder, int tracks = 7) {
    folder.AddFolder("snd");
    for (int track = 0; track < tracks; ++track)
        folder.AddFile(QStringLiteral("snd/mus%1.mid").arg(track), ShortTrack());
}

// For on, the off button BitBtn7 must be shown and enabled, the on button BitBtn14 hidden and
// disabled, and MediaPlayer1 enabled; for off, the reverse. isVisibleTo(Form1) judges visibility
// within the window, so the check holds whether or not the window itself is on screen.
bool MusicButtonsShowOn(bool on) {
    return Form1->BitBtn7->isVisibleTo(Form1) == on && Form1->BitBtn7->isEnabled() == on &&
           Form1->BitBtn14->isVisibleTo(Form1) == !on && Form1->BitBtn14->isEnabled() == !on &&
           Form1->MediaPlayer1->IsEnabled() == on;
}

// Renders the offline music until the player has given `notices` more notices.
QList<MediaPlayer::NotifyResult> RenderUntilNotices(int notices) {
    QList<MediaPlayer::NotifyResult> results;
    // The lambda captures results by reference, so the connection is cut before returning; a later
    // Notify would otherwise write into a destroyed list.
    const auto connection = QObject::connect(Form1->MediaPlayer1, &MediaPlayer::Notify, Form1, [&] {
        results.append(Form1->MediaPlayer1->NotifyValue());
    });
    // Each round renders SampleRate/10 frames and then processes events so the Notify signals
    // reach the lambda. After 2000 rounds it gives up, returning fewer notices than asked, which
    // lets a caller check that none came at all.
    for (int round = 0; round < 2000 && results.size() < notices; ++round) {
        Form1->MediaPlayer1->RenderOffline(MediaPlayer::SampleRate / 10);
        QCoreApplication::processEvents();
    }
    QObject::disconnect(connection);
    return results;
}

int PlayingTrack() {
    // Only one digit is read. A file name that does not match gives an empty capture, which toInt
    // turns into 0, the same as mus0.mid.
    static const QRegularExpression number(QStringLiteral("mus(\\d)\\.mid$"));
    return number.match(Form1->MediaPlayer1->FileName()).captured(1).toInt();
}

} // namespace

// Tests that need a particular audio device choose it through m_outputs before the game is built.
class TestMusic : public QObject {
    Q_OBJECT
    TestAudioOutputs m_outputs;
private slots:
    void missingTrackSwitchesTheMusicOff_data();
    void missingTrackSwitchesTheMusicOff();
    void withoutAudioDeviceEveryMusicOnShowsTheError();
    void everyWayTheMusicStopsLeavesNoAudioThread_data();
    void everyWayTheMusicStopsLeavesNoAudioThread();
    void tracksThatNeverTickMoveThePlaylistOnUntilEveryTrackHasFailed();
    void playlistGoesOnFromTheStoredTrack();
    void musicOffStopsAndAdvancesWithoutPlaying();
};

// Two ways for a track to be missing: no snd folder at all, or an empty one.
void TestMusic::missingTrackSwitchesTheMusicOff_data() {
    QTest::addColumn<bool>("withFolder");
    QTest::newRow("no sound folder") << false;
    QTest::newRow("sound folder without tracks") << true;
}

void TestMusic::missingTrackSwitchesTheMusicOff() {
    QFETCH(bool, withFolder);
    GameUnderTest game;
    if (withFolder)
        game.folder.AddFolder("snd");
    // CancelChooser is queued for the dialog that activation brings up; the second answer, queued
    // before the click, keeps the text of the message that the missing track brings up.
    game.answers.Then(CancelChooser());
    game.Activate();

    QString message;
    game.answers.Then(CloseMessage(&message));
    Form1->BitBtn14->click();
    game.WaitUntilSettled();

    // The folder path is escaped so its characters match literally. The digit is captured because
    // the first track tried is not fixed, and the tooltip must name that same track.
    const QRegularExpression expected(QRegularExpression::escape(game.folder.Dir()) +
                                      QStringLiteral("snd/mus([0-6])\\.mid er ikke fundet"));
    const auto match = expected.match(message);
    QVERIFY2(match.hasMatch(), qPrintable(message));
    QVERIFY(!Form1->GameState.MusicOn);
    QVERIFY(MusicButtonsShowOn(false));
    // The stored position stays at 0 after a start that failed.
    QCOMPARE(Form1->GameState.MusicTrack, 0);
    QCOMPARE(Form1->BitBtn7->toolTip(),
             QStringLiteral("Nu spiller: mus%1.mid").arg(match.captured(1)));
    QVERIFY(game.answers.Unanswered.isEmpty());
}

void TestMusic::withoutAudioDeviceEveryMusicOnShowsTheError() {
    m_outputs.UseNoDevice();
    GameUnderTest game;
    AddTracks(game.folder);
    game.answers.Then(CancelChooser());
    game.Activate();

    // Done twice so that the error shows on each switch-on, not only on the first.
    for (int time = 0; time < 2; ++time) {
        QString caption;
        QString text;
        bool errorIcon = false;
        // Caption, icon and text are read from the box before it is closed.
        game.answers.Then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            errorIcon = box->icon() == QMessageBox::Critical;
            CloseMessage (&text)(modal);
        });
        Form1->BitBtn14->click();
        game.WaitUntilSettled();
        QCOMPARE(caption, QStringLiteral("Error"));
        QVERIFY(errorIcon);
        // The error code comes first, then a CR LF, then the message.
        QCOMPARE(text,
                 QStringLiteral("ErrorCode: %1\r\nDer er ingen lydenhed at spille musikken på.")
                     .arg(MediaPlayer::ErrNoAudioOutput));
        QVERIFY2(Form1->GameState.MusicOn, "the music stays switched on, silent");
        QVERIFY(MusicButtonsShowOn(true));

        // Switching off still works without a device and swaps the buttons back, so the second
        // round starts from the off state.
        Form1->BitBtn7->click();
        QVERIFY(!Form1->GameState.MusicOn);
        QVERIFY(MusicButtonsShowOn(false));
    }
    QVERIFY(game.answers.Unanswered.isEmpty());
}

void TestMusic::everyWayTheMusicStopsLeavesNoAudioThread_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("musicOnAfter");
    // A missing track switches the music off, while a track that fails to open leaves it on.
    QTest::newRow("music off") << "off" << false;
    QTest::newRow("next track missing") << "missing" << false;
    QTest::newRow("next track fails to open") << "broken" << true;
}

// Through a real audio output. The last track, mus6.mid, follows the first one played (or is
// the first one drawn): missing, broken or like the others.
void TestMusic::everyWayTheMusicStopsLeavesNoAudioThread() {
    QFETCH(QString, way);
    QFETCH(bool, musicOnAfter);
    // A null device gives a real audio thread with no sound, so ThreadCount can see the thread
    // start and end.
    m_outputs.UseNullDevice();
    GameUnderTest game;
    AddTracks(game.folder, 6);
    // mus0.mid to mus5.mid are always real tracks; mus6.mid is broken, a real track, or absent for
    // the missing row.
    if (way == "broken")
        game.folder.AddFile("snd/mus6.mid", "Not a MIDI file");
    else if (way == "off")
        game.folder.AddFile("snd/mus6.mid", ShortTrack());
    game.answers.Then(CancelChooser());
    game.Activate();
    Form1->GameState.MusicTrack = 5;
    const int threadsBefore = ThreadCount();

    // Only the off row plays, so only it can count the audio thread. In the other rows, the queued
    // answer closes the message that mus6.mid brings up.
    if (way == "off") {
        Form1->BitBtn14->click();
        QCOMPARE(ThreadCount(), threadsBefore + 1); // the audio thread
        Form1->BitBtn7->click();
    } else {
        game.answers.Then(CloseMessage());
        Form1->BitBtn14->click();
        game.WaitUntilSettled();
    }
    QCOMPARE(Form1->GameState.MusicOn, musicOnAfter);
    // Retried, because the audio thread may end after the call that stopped the music has
    // returned.
    QTRY_COMPARE(ThreadCount(), threadsBefore);
    QVERIFY(game.answers.Unanswered.isEmpty());
}

// Offline output that is never rendered: no track ticks, so each ends with a failure notice.
// Each moves the playlist on, until every track has failed: then the error dialog, and the
// music stays on and silent.
void TestMusic::tracksThatNeverTickMoveThePlaylistOnUntilEveryTrackHasFailed() {
    // Built without GameUnderTest. The answer is queued before AppWindows so that it is in place
    // for the error dialog, which comes up with no further click.
    TestProgramFolder folder;
    AddTracks(folder);
    ModalAnswers answers;
    QString caption;
    QString text;
    answers.Then([&](QWidget* modal) {
        caption = modal->windowTitle();
        CloseMessage (&text)(modal);
    });
    AppWindows windows(folder.ProgramFilePath(), MediaPlayer::Output::Offline);
    QSet<int> played;
    int failures = 0;
    // Counts failure notices and records the track open after each one, so the set gathers every
    // track that was tried.
    QObject::connect(Form1->MediaPlayer1, &MediaPlayer::Notify, Form1, [&] {
        if (Form1->MediaPlayer1->NotifyValue() == MediaPlayer::NotifyResult::Failure)
            ++failures;
        played.insert(PlayingTrack()); // the track opened after the failure, if any
    });
    Form1->BitBtn14->click();
    // The track opened by the click itself gets no notice, so it is recorded here.
    played.insert(PlayingTrack());

    // The first failure moves the stored position from 0 to 1 and opens mus1.mid; 10000 ms bounds
    // the wait for that first stall.
    QTRY_COMPARE_WITH_TIMEOUT(Form1->GameState.MusicTrack, 1, 10000);
    QCOMPARE(PlayingTrack(), 1);
    QVERIFY(Form1->GameState.MusicOn);
    QVERIFY(MusicButtonsShowOn(true));
    QCOMPARE(Form1->BitBtn7->toolTip(), QStringLiteral("Nu spiller: mus1.mid"));

    const int stall = MediaPlayer::StallMilliseconds;
    // Waits up to nine stall periods for the remaining tracks to stall in turn and for the error
    // dialog to be answered.
    QTRY_VERIFY_WITH_TIMEOUT(answers.AllGiven(), 9 * stall);
    QCOMPARE(caption, QStringLiteral("Error"));
    // The message names the file that was open at the last failure, which MediaPlayer1 still
    // holds.
    QCOMPARE(text, QStringLiteral("ErrorCode: %1\r\nMusikfilen %2 går i stå og kan ikke spilles.")
                       .arg(MediaPlayer::ErrPlayStalled)
                       .arg(Form1->MediaPlayer1->FileName()));
    QCOMPARE(played, (QSet<int>{0, 1, 2, 3, 4, 5, 6}));
    // One failure per track plus one more is the most allowed.
    QVERIFY2(failures <= kMusicTrackCount + 1, "a track failed twice after every track had");
    QVERIFY(Form1->GameState.MusicOn);
    QVERIFY(MusicButtonsShowOn(true));

    // No track starts by itself any more: no further failure comes.
    const int failuresAtTheDialog = failures;
    // Two stall periods give any track that had started again time enough to stall and send
    // another failure.
    QTest::qWait(2 * stall);
    QCOMPARE(failures, failuresAtTheDialog);
    QVERIFY(answers.Unanswered.isEmpty());
}

void TestMusic::playlistGoesOnFromTheStoredTrack() {
    TestProgramFolder folder;
    AddTracks(folder);
    AppWindows windows(folder.ProgramFilePath(), MediaPlayer::Output::Offline);

    // The first track may be any of them; the stored position stays at 0 until that track ends.
    Form1->BitBtn14->click();
    QVERIFY(Form1->GameState.MusicOn);
    QVERIFY(MusicButtonsShowOn(true));
    const int first = PlayingTrack();
    QCOMPARE(Form1->BitBtn7->toolTip(), QStringLiteral("Nu spiller: mus%1.mid").arg(first));
    QCOMPARE(Form1->GameState.MusicTrack, 0);

    // One rendered ending moves the position from 0 to 1 and opens mus1.mid, whichever track came
    // first: the playlist goes on from the stored position, not from the track that was drawn.
    QCOMPARE(RenderUntilNotices(1), QList{MediaPlayer::NotifyResult::Successful});
    QCOMPARE(Form1->GameState.MusicTrack, 1);
    QCOMPARE(PlayingTrack(), 1);
    QCOMPARE(Form1->BitBtn7->toolTip(), QStringLiteral("Nu spiller: mus1.mid"));

    // The next ending follows the same rule: 1 becomes 2, and mus2.mid plays.
    QCOMPARE(RenderUntilNotices(1), QList{MediaPlayer::NotifyResult::Successful});
    QCOMPARE(PlayingTrack(), 2);
}

void TestMusic::musicOffStopsAndAdvancesWithoutPlaying() {
    TestProgramFolder folder;
    AddTracks(folder);
    AppWindows windows(folder.ProgramFilePath(), MediaPlayer::Output::Offline);
    // Position 6 is the last of mus0.mid to mus6.mid, so advancing must wrap round to 0.
    Form1->GameState.MusicTrack = 6;
    Form1->BitBtn14->click();
    const QString playing = Form1->MediaPlayer1->FileName();

    // Switching off advances the position from 6 to 0 and updates the tooltip, but the player
    // keeps the file it had and opens nothing new.
    Form1->BitBtn7->click();
    QVERIFY(!Form1->GameState.MusicOn);
    QVERIFY(MusicButtonsShowOn(false));
    QTRY_COMPARE(Form1->GameState.MusicTrack, 0);
    QCOMPARE(Form1->MediaPlayer1->FileName(), playing);
    QCOMPARE(Form1->BitBtn7->toolTip(), QStringLiteral("Nu spiller: mus0.mid"));
    // Rendering after the switch-off yields no notice: the stopped track neither ends nor starts
    // another.
    QVERIFY2(RenderUntilNotices(1).isEmpty(), "nothing plays after music off");
}

QTEST_MAIN(TestMusic)
#include "test_music.moc"
