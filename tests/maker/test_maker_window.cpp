/*
 * Drives the series maker window, TSerieForm, through a user's steps and checks what it writes to
 * disk. init builds a window over a fresh temporary program folder and swaps its photo and replace
 * questions for lambdas, so most tests need no dialog. Tests that need the real dialogs put back
 * the saved originals and let ModalAnswers answer each modal in turn. Photos are written as JPEGs
 * into a second temporary folder. The results are read back as bil<n>.bmp pictures and as the
 * navne.txt list of names, and colours are compared by nearest pattern colour because JPEG shifts
 * them slightly.
 */
#include "maker/PhotoKit.h"
#include "maker/PhotoSlot.h"
#include "maker/SeriesWriter.h"
#include "maker/serie.h"
#include "platform/BitmapFile.h"
#include "series/PictureNames.h"
#include "windows/WindowTestKit.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The window "Ny billedserie" on the offscreen platform, with a program folder of its own.
class TestMakerWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesTwelvePhotosWithAMovedCut();
    void keyboardMovesTheCutAndChangesThePhoto();
    void tooFewPhotosAreNotSaved();
    void photosBeyondTwelveAreLeftOut();
    void everyControlHasAnAccessibleName();
    void existingSeriesIsReplacedOnlyWhenThePlayerSaysSo_data();
    void existingSeriesIsReplacedOnlyWhenThePlayerSaysSo();
    void fileDialogPutsThePhotoIntoTheSlot();
    void fileDialogOpensInThePicturesFolderThenInTheLastOne();
    void photosLoadBehindABusyMark();
    void picturesAreNamedFromTheirFilesAndSaved();
    void closingWithUnsavedPhotosAsks_data();
    void closingWithUnsavedPhotosAsks();
    void photoBeingWorkedOnSaysHowItsSquareMoves();
    void listsOnlyTheSeriesTheMakerMade();
    void opensASeriesAgainAndSavesOneCardChanged();
    void renamesTheChosenSeries_data();
    void renamesTheChosenSeries();
    void deletesTheChosenSeriesAfterAQuestion_data();
    void deletesTheChosenSeriesAfterAQuestion();
    void titleNamesTheSeriesInTheWindow_data();
    void titleNamesTheSeriesInTheWindow();
    void changingAPhotoOpensWhereTheSeriesPhotosCameFrom_data();
    void changingAPhotoOpensWhereTheSeriesPhotosCameFrom();

private:
    // Photo n: its left half red, its right half blue, 400x200.
    QString WritePhoto(int n, const QString& fileName = {});
    QStringList WriteTwelvePhotos();
    // Adds the photos by "Tilføj billeder…" and waits until every slot has read its photo.
    void AddAndWait(const QStringList& photos);
    void DragPhoto(PhotoSlot* slot, QPoint by);
    QImage SavedPicture(int file) const;
    // Saves twelve photos as the series `name` by the window, then starts a new one.
    void SaveSeries(const QString& name);
    void ChooseSeries(const QString& folder);
    QStringList ListedSeries() const;
    // A window like init()'s whose pictures folder is `pictures`, as the desktop's folder
    // settings in `config` name it.
    void NewWindowWithPicturesFolder(const QTemporaryDir& config, QString& pictures);

    // Each test gets new folders, so no series or photo from one test is seen by the next.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_photos;
    std::unique_ptr<TSerieForm> m_window;
    QStringList m_asked; // what AskForPhotos answers next
    // The window's own question box and file dialog, for the tests that answer them.
    std::function<bool(const QString&)> m_realAskToReplace;
    std::function<QStringList(bool)> m_realAskForPhotos;
    std::function<bool(const QString&)> m_realAskToDelete;
};

// The real hooks are copied before the replacements go in. In any other order, the tests that
// restore them would get the lambdas back.
void TestMakerWindow::init() {
    m_program = std::make_unique<QTemporaryDir>();
    m_photos = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<TSerieForm>(m_program->path() + u'/');
    m_realAskToReplace = m_window->AskToReplace;
    m_realAskForPhotos = m_window->AskForPhotos;
    m_realAskToDelete = m_window->AskToDelete;
    // std::exchange hands the list out once and leaves m_asked empty, so a second ask without a
    // new list gets no photos.
    m_window->AskForPhotos = [this](bool) { return std::exchange(m_asked, {}); };
    // Saving over an existing series goes ahead without a box, so only the tests that put back the
    // real question have to answer one.
    m_window->AskToReplace = [](const QString&) { return true; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first, before the folders it reads and writes are deleted.
void TestMakerWindow::cleanup() {
    m_window.reset();
    m_photos.reset();
    m_program.reset();
}

// Gives an empty path when the file cannot be written. With the cut centred on the 400x200 photo,
// its square covers x 100..300: red on the left and blue on the right.
QString TestMakerWindow::WritePhoto(int n, const QString& fileName) {
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // Pure red over x 0..199; the blue fill stays on the right half.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width() / 2; ++x)
            photo.setPixel(x, y, qRgb(255, 0, 0));
    const QString path =
        m_photos->filePath(fileName.isEmpty() ? QStringLiteral("foto%1.jpg").arg(n) : fileName);
    return WriteFile(path, JpegBytes(photo)) ? path : QString();
}

// QTRY_VERIFY keeps the event loop running while it polls, because the photos are read after the
// click has returned.
void TestMakerWindow::AddAndWait(const QStringList& photos) {
    m_asked = photos;
    QTest::mouseClick(m_window->AddButton, Qt::LeftButton);
    QTRY_VERIFY(!m_window->IsLoading());
}

QStringList TestMakerWindow::WriteTwelvePhotos() {
    QStringList paths;
    for (int n = 1; n <= kPhotosPerSeries; ++n)
        paths << WritePhoto(n);
    return paths;
}

// A press at the slot's centre, one move, then a release, all sent straight to the slot so no real
// cursor is needed. The move lists LeftButton among the held buttons, and that is what makes it a
// drag and not a hover.
void TestMakerWindow::DragPhoto(PhotoSlot* slot, QPoint by) {
    const QPointF from = QPointF(slot->rect().center());
    const QPointF to = from + QPointF(by);
    QMouseEvent press(QEvent::MouseButtonPress, from, slot->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slot, &press);
    QMouseEvent move(QEvent::MouseMove, to, slot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slot, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, slot->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(slot, &release);
}

// Reads only pictures of the series Familie, numbered from 1.
QImage TestMakerWindow::SavedPicture(int file) const {
    return LoadBitmapFile(m_program->filePath(QStringLiteral("Familie/bil%1.bmp").arg(file)));
}

void TestMakerWindow::savesTwelvePhotosWithAMovedCut() {
    AddAndWait(WriteTwelvePhotos());
    for (const PhotoSlot* slot : m_window->Slots)
        QVERIFY(!slot->IsEmpty());

    // Dragging the photo half a slot to the right shows its left edge: all red.
    DragPhoto(m_window->Slots[0], QPoint(48, 0));
    // With the cut as tall as the photo, 200 of its 400 pixels, centreX 0.25 centres it at x 100.
    // It then covers x 0..200, the red half.
    QCOMPARE(m_window->Slots[0]->Cut().centreX, 0.25);

    QTest::keyClicks(m_window->NameEdit, QStringLiteral("Familie"));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    const QString folder = m_program->filePath(QStringLiteral("Familie"));
    // The status names the folder it wrote to, which shows the save went through.
    QVERIFY2(m_window->StatusLabel->text().contains(folder),
             qPrintable(m_window->StatusLabel->text()));

    const QImage moved = SavedPicture(1);
    // Files 1..12 are 100x100, and the check at the end shows that file 13 onwards are 80x80.
    QCOMPARE(moved.size(), QSize(100, 100));
    QCOMPARE(NearestPatternColour(moved.pixelColor(2, 50)), PatternColour::Red);
    QCOMPARE(NearestPatternColour(moved.pixelColor(97, 50)), PatternColour::Red);
    // Files 2 and 14 both come from the second photo, one from each size set, since the second set
    // starts after the twelve.
    for (int file : {2, 12 + 2}) {
        const QImage centred = SavedPicture(file);
        const int side = centred.width();
        // Probed two pixels in from each side: a centred cut must show both halves, red on the
        // left and blue on the right.
        QCOMPARE(NearestPatternColour(centred.pixelColor(2, side / 2)), PatternColour::Red);
        QCOMPARE(NearestPatternColour(centred.pixelColor(side - 3, side / 2)), PatternColour::Blue);
    }
    QCOMPARE(SavedPicture(13).size(), QSize(80, 80));
}

void TestMakerWindow::keyboardMovesTheCutAndChangesThePhoto() {
    AddAndWait({WritePhoto(1)});
    PhotoSlot* slot = m_window->Slots[0];

    // From the name field, Tab goes to the first slot.
    m_window->NameEdit->setFocus();
    QTest::keyClick(m_window->NameEdit, Qt::Key_Tab);
    // The focus must reach the slot itself, or the key clicks below would go to another widget.
    QCOMPARE(QApplication::focusWidget(), slot);

    // Right moves the cut to the right and Plus makes the square smaller than the full height.
    // Only the direction is checked, not the size of the step.
    QTest::keyClick(slot, Qt::Key_Right);
    QVERIFY(slot->Cut().centreX > 0.5);
    QTest::keyClick(slot, Qt::Key_Plus);
    QVERIFY(slot->Cut().side < 1.0);

    // Delete empties the slot, and its accessible name tells a screen reader so.
    QTest::keyClick(slot, Qt::Key_Delete);
    QVERIFY(slot->IsEmpty());
    QCOMPARE(slot->accessibleName(), QStringLiteral("Billede 1: tom"));

    // Space asks for a photo for this slot.
    m_asked = {WritePhoto(2)};
    // The slot asks through AskForPhotos, which here is init's lambda, and takes the one path it
    // is given.
    QTest::keyClick(slot, Qt::Key_Space);
    QCOMPARE(slot->PhotoPath(), m_photos->filePath(QStringLiteral("foto2.jpg")));
    // "foto2" names nothing, and a screen reader hears so.
    QTRY_COMPARE(slot->accessibleName(), QStringLiteral("Billede 1: foto2.jpg, uden navn"));
}

void TestMakerWindow::tooFewPhotosAreNotSaved() {
    // Eleven photos, one short of a series.
    QStringList photos = WriteTwelvePhotos();
    photos.removeLast();
    AddAndWait(photos);
    m_window->NameEdit->setText(QStringLiteral("Familie"));
    // The refusal names the count it got, 11.
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QVERIFY2(m_window->StatusLabel->text().contains(QStringLiteral("ikke 11")),
             qPrintable(m_window->StatusLabel->text()));
    // A refused save must leave the program folder empty, with not even a hidden file in it.
    QVERIFY(
        QDir(m_program->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestMakerWindow::photosBeyondTwelveAreLeftOut() {
    QStringList photos = WriteTwelvePhotos();
    photos << WritePhoto(13) << WritePhoto(14);
    m_asked = photos;
    // No waiting here. Slot 12's path is set at once, before its photo is read, and the two extra
    // photos are reported as left out.
    QTest::mouseClick(m_window->AddButton, Qt::LeftButton);
    QCOMPARE(m_window->Slots[11]->PhotoPath(), photos[11]);
    QVERIFY2(m_window->StatusLabel->text().contains(QStringLiteral("2 kom ikke med")),
             qPrintable(m_window->StatusLabel->text()));
}

void TestMakerWindow::everyControlHasAnAccessibleName() {
    // Only widgets that can take the focus need a name, so labels and other unfocusable children
    // are skipped. The class name in the message tells which control failed.
    for (QWidget* control : m_window->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus)
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }
}

// Clicks the button of the modal message box whose text is `caption`.
static ModalAnswers::Answer ClickBoxButton(const QString& caption) {
    // A failing QVERIFY inside the lambda returns from this answer only and fails the test without
    // clicking anything. The button is matched by its exact text.
    return [caption](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QVERIFY2(box->text().contains(QStringLiteral("findes allerede")), qPrintable(box->text()));
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == caption)
                button->click();
        }
    };
}

void TestMakerWindow::existingSeriesIsReplacedOnlyWhenThePlayerSaysSo_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Erstat") << QStringLiteral("Erstat") << true;
    QTest::newRow("Fortryd") << QStringLiteral("Fortryd") << false;
}

void TestMakerWindow::existingSeriesIsReplacedOnlyWhenThePlayerSaysSo() {
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    // Makes an existing folder Familie whose bil1.bmp holds three bytes that are no picture, so an
    // untouched file reads back as a null image.
    QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("Familie")));
    QVERIFY(WriteFile(m_program->filePath(QStringLiteral("Familie/bil1.bmp")), "old"));
    // Puts back the real question box, so the answer below is clicked on it.
    m_window->AskToReplace = m_realAskToReplace;
    AddAndWait(WriteTwelvePhotos());
    // The name is typed in lower case. The box must still come, though the folder is spelt
    // Familie, and a replace must write into Familie.
    m_window->NameEdit->setText(QStringLiteral("familie"));

    ModalAnswers answers;
    answers.Then(ClickBoxButton(answer));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QVERIFY(answers.AllGiven());
    QVERIFY2(answers.Unanswered.isEmpty(), qPrintable(answers.Unanswered.join(u',')));
    // If replaced, bil1.bmp is a real picture and bil24.bmp exists. If kept, the old three bytes
    // stay and nothing new is written.
    QCOMPARE(SavedPicture(1).isNull(), !replaced);
    QCOMPARE(QFileInfo::exists(m_program->filePath(QStringLiteral("Familie/bil24.bmp"))), replaced);
}

void TestMakerWindow::fileDialogPutsThePhotoIntoTheSlot() {
    // Uses the window's own file dialog, which the answer below reaches into as a Qt widget.
    m_window->AskForPhotos = m_realAskForPhotos;
    const QString photo = WritePhoto(1);
    ModalAnswers answers;
    answers.Then([&photo](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // Photos by the types Qt reads, named as the desktop names them, or any file.
        const QStringList filters = dialog->nameFilters();
        // Exactly two filters: pictures first and every file second.
        QCOMPARE(filters.size(), 2);
        QVERIFY2(filters[0].startsWith(QStringLiteral("Billeder (")), qPrintable(filters[0]));
        for (const char* pattern : {"*.jpg", "*.jpeg", "*.png", "*.webp", "*.bmp"})
            QVERIFY2(filters[0].contains(QString::fromLatin1(pattern)), pattern);
        QCOMPARE(filters[1], QStringLiteral("Alle filer (*)"));
        QVERIFY(dialog->testOption(QFileDialog::HideNameFilterDetails));
        // Typed into the file name field, as a player may.
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(fileName);
        QTest::keyClicks(fileName, photo);
        // Accepting checks the selection, as the dialog's "Åbn" does.
        static_cast<QDialog*>(dialog)->accept();
    });
    // Slot 5 gets the focus, so Space asks for a photo for that slot alone.
    m_window->Slots[4]->setFocus();
    QTest::keyClick(m_window->Slots[4], Qt::Key_Space);
    QVERIFY(answers.AllGiven());
    QVERIFY2(answers.Unanswered.isEmpty(), qPrintable(answers.Unanswered.join(u',')));
    QCOMPARE(m_window->Slots[4]->PhotoPath(), photo);
}

void TestMakerWindow::NewWindowWithPicturesFolder(const QTemporaryDir& config, QString& pictures) {
    // The desktop's pictures folder, as a desktop names it in the user's folder settings.
    pictures = config.filePath(QStringLiteral("Billeder"));
    QVERIFY(QDir().mkpath(pictures));
    // Writes a user-dirs.dirs naming the pictures folder; the desktop's folder lookup reads this
    // file under XDG_CONFIG_HOME.
    QVERIFY(WriteFile(config.filePath(QStringLiteral("user-dirs.dirs")),
                      "XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n"));
    // The variable is set only while the window is built, so the window must look up its pictures
    // folder in its constructor.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Replaces init's window. This one keeps its own AskForPhotos, which is the real file dialog.
    m_window = std::make_unique<TSerieForm>(m_program->path() + u'/');
    qunsetenv("XDG_CONFIG_HOME");
    m_window->AskToReplace = [](const QString&) { return true; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMakerWindow::fileDialogOpensInThePicturesFolderThenInTheLastOne() {
    QTemporaryDir config;
    QString pictures;
    NewWindowWithPicturesFolder(config, pictures);

    const QString photo = WritePhoto(1);
    QStringList openedIn;
    // Records where each dialog opened, then types the photo's path and accepts, as a player
    // choosing the file would.
    const auto chooseThePhoto = [&openedIn, &photo](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        openedIn << dialog->directory().absolutePath();
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(fileName);
        QTest::keyClicks(fileName, photo);
        static_cast<QDialog*>(dialog)->accept();
    };
    ModalAnswers answers;
    answers.Then(chooseThePhoto).Then(chooseThePhoto);
    // Called directly rather than through a mouse click, like RemoveButtonClick below.
    m_window->AddButtonClick();
    QCOMPARE(m_window->Slots[0]->PhotoPath(), photo);
    m_window->RemoveButtonClick();
    m_window->AddButtonClick();
    QVERIFY(answers.AllGiven());
    // The first dialog must open in the desktop's pictures folder, and the second in the folder of
    // the photo chosen before.
    QCOMPARE(openedIn, (QStringList{pictures, m_photos->path()}));
}

void TestMakerWindow::photosLoadBehindABusyMark() {
    const QString good = WritePhoto(1);
    const QString notes = m_photos->filePath(QStringLiteral("noter.jpg"));
    // A file named .jpg that holds plain text. It is accepted as a photo path and fails only when
    // it is read.
    QVERIFY(WriteFile(notes, "no picture here"));
    m_asked = {good, notes};
    QTest::mouseClick(m_window->AddButton, Qt::LeftButton);
    // The click returns before the photos are read: the slots show them as coming.
    QVERIFY(m_window->Slots[0]->IsLoading());
    QVERIFY(m_window->Slots[1]->IsLoading());
    // Slot 2's name says it is fetching noter.jpg before the read has finished.
    QVERIFY(m_window->Slots[1]->accessibleName().contains(QStringLiteral("henter noter.jpg")));
    QTRY_VERIFY(!m_window->IsLoading());
    QVERIFY(!m_window->Slots[0]->IsEmpty());
    QVERIFY(m_window->Slots[1]->IsEmpty());
    // The photo that failed to load leaves no name behind.
    QCOMPARE(m_window->PictureNameEdits[1]->text(), QString());
    const QString status = m_window->StatusLabel->text();
    QVERIFY2(status.contains(notes) && status.contains(QStringLiteral("ikke et billede")),
             qPrintable(status));
}

void TestMakerWindow::picturesAreNamedFromTheirFilesAndSaved() {
    QStringList photos = WriteTwelvePhotos();
    // Two photos get telling file names in place of foto1 and foto2.
    photos[0] = WritePhoto(1, QStringLiteral("mormor-2019.jpg"));
    photos[1] = WritePhoto(2, QStringLiteral("IMG_2041.jpg"));
    AddAndWait(photos);
    QCOMPARE(m_window->PictureNameEdits[0]->text(), QStringLiteral("mormor-2019"));
    QVERIFY(!m_window->Slots[0]->IsMarkedUnnamed());
    // A camera's name suggests none: the place is marked and its field says so.
    QCOMPARE(m_window->PictureNameEdits[1]->text(), QString());
    QVERIFY(m_window->Slots[1]->IsMarkedUnnamed());
    QVERIFY(m_window->Slots[1]->accessibleName().contains(QStringLiteral("uden navn")));
    QCOMPARE(m_window->PictureNameEdits[1]->placeholderText(), QStringLiteral("Intet navn"));
    // The tooltip quotes the name the game uses for picture 2 when none is given.
    QVERIFY(m_window->PictureNameEdits[1]->toolTip().contains(QStringLiteral("\"billede 2\"")));
    // foto3.jpg gives no name either.
    QCOMPARE(m_window->PictureNameEdits[2]->text(), QString());

    // A name the player typed stays when the photo changes; one from a file name follows it.
    m_window->PictureNameEdits[1]->clear();
    QTest::keyClicks(m_window->PictureNameEdits[1], QStringLiteral("Hunden Bob"));
    // SetPhoto takes a 0-based slot index: 1 is the second slot and 2 is the third.
    m_window->SetPhoto(1, WritePhoto(13, QStringLiteral("hund.jpg")));
    m_window->SetPhoto(2, WritePhoto(14, QStringLiteral("kat.jpg")));
    QTRY_VERIFY(!m_window->IsLoading());
    QCOMPARE(m_window->PictureNameEdits[1]->text(), QStringLiteral("Hunden Bob"));
    QVERIFY(!m_window->Slots[1]->IsMarkedUnnamed());
    QCOMPARE(m_window->PictureNameEdits[1]->placeholderText(),
             QStringLiteral("Hvad viser billedet?"));
    QCOMPARE(m_window->PictureNameEdits[2]->text(), QStringLiteral("kat"));

    m_window->NameEdit->setText(QStringLiteral("Familie"));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QFile names(m_program->filePath(QStringLiteral("Familie/navne.txt")));
    QVERIFY2(names.open(QIODevice::ReadOnly), qPrintable(m_window->StatusLabel->text()));
    const QList<QByteArray> lines = names.readAll().split('\n');
    // Twelve lines, each ending in a newline, split into 13 pieces, and the last piece is empty.
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines[0], "mormor-2019");
    QCOMPARE(lines[1], "Hunden Bob");
    QCOMPARE(lines[2], "kat");
    // No name: the game calls it "billede 12".
    QCOMPARE(lines[11], "");
}

void TestMakerWindow::closingWithUnsavedPhotosAsks_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<int>("photos");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("answer"); // empty: no question expected
    QTest::addColumn<bool>("closes");
    // Each way of closing is tried with the same five cases. An empty answer means the window must
    // close with no question at all.
    for (const bool byEscape : {false, true}) {
        const char* how = byEscape ? "Escape" : "close box";
        // "&Ja" includes the mnemonic ampersand that the button text carries.
        QTest::addRow("%s, unsaved, Ja", how) << byEscape << 12 << false << "&Ja" << true;
        QTest::addRow("%s, unsaved, Nej", how) << byEscape << 12 << false << "&Nej" << false;
        // A single photo is already unsaved work, so closing asks.
        QTest::addRow("%s, one photo, Nej", how) << byEscape << 1 << false << "&Nej" << false;
        QTest::addRow("%s, saved", how) << byEscape << 12 << true << "" << true;
        QTest::addRow("%s, no photos", how) << byEscape << 0 << false << "" << true;
    }
}

void TestMakerWindow::closingWithUnsavedPhotosAsks() {
    QFETCH(bool, byEscape);
    QFETCH(int, photos);
    QFETCH(bool, saved);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    // first(photos) takes 12, 1 or 0 of the written photos, and 0 adds nothing.
    AddAndWait(WriteTwelvePhotos().first(photos));
    if (saved) {
        m_window->NameEdit->setText(QStringLiteral("Familie"));
        QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
        // The save must have written navne.txt, or the saved case would still ask.
        QVERIFY(QFileInfo::exists(m_program->filePath(QStringLiteral("Familie/navne.txt"))));
    }
    ModalAnswers answers;
    QString asked;
    if (!answer.isEmpty()) {
        answers.Then([&asked, &answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            asked = box->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
    }
    if (byEscape)
        QTest::keyClick(m_window->Slots[0], Qt::Key_Escape);
    else
        m_window->close();
    QVERIFY(answers.AllGiven());
    QVERIFY2(answers.Unanswered.isEmpty(), qPrintable(answers.Unanswered.join(u',')));
    if (!answer.isEmpty())
        QCOMPARE(asked, QStringLiteral("Vil du lukke uden at gemme billedserien?"));
    // A window that closes is hidden, so its visibility tells whether the close went through.
    QCOMPARE(m_window->isVisible(), !closes);
}

// Each picture is named Kort 1 to Kort 12, so a reopened series can be checked name by name. New
// must then leave slot 1 empty and the name field blank, ready for the next series.
void TestMakerWindow::SaveSeries(const QString& name) {
    AddAndWait(WriteTwelvePhotos());
    m_window->NameEdit->setText(name);
    for (int index = 0; index < kPhotosPerSeries; ++index)
        m_window->PictureNameEdits[index]->setText(QStringLiteral("Kort %1").arg(index + 1));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QVERIFY2(QFileInfo(m_program->filePath(name + QStringLiteral("/navne.txt"))).isFile(),
             qPrintable(m_window->StatusLabel->text()));
    QTest::mouseClick(m_window->NewButton, Qt::LeftButton);
    QVERIFY(m_window->Slots[0]->IsEmpty());
    QCOMPARE(m_window->NameEdit->text(), QString());
}

void TestMakerWindow::ChooseSeries(const QString& folder) {
    // MatchExactly is case-sensitive, so the listed name must be spelt as it was saved.
    const QList<QListWidgetItem*> found = m_window->SeriesList->findItems(folder, Qt::MatchExactly);
    // Exactly one item must match; on failure the message lists every series shown.
    QVERIFY2(found.size() == 1, qPrintable(ListedSeries().join(u',')));
    m_window->SeriesList->setCurrentItem(found.first());
}

QStringList TestMakerWindow::ListedSeries() const {
    QStringList listed;
    for (int row = 0; row < m_window->SeriesList->count(); ++row)
        listed << m_window->SeriesList->item(row)->text();
    return listed;
}

void TestMakerWindow::photoBeingWorkedOnSaysHowItsSquareMoves() {
    AddAndWait({WritePhoto(1), WritePhoto(2)});
    // Once photos are in place, the hint about moving the square is shown.
    QVERIFY(m_window->CropHint->isVisible());
    QVERIFY2(m_window->CropHint->text().contains(QStringLiteral("Træk i billedet")),
             qPrintable(m_window->CropHint->text()));
    // The focused photo carries a dark band with the hint at its foot; the other does not.
    m_window->Slots[0]->setFocus();
    QTRY_VERIFY(m_window->Slots[0]->hasFocus());
    // Samples a quarter in from the left and 8 pixels above the foot, where both test photos are
    // red, so only the band makes a difference.
    const auto footColour = [](PhotoSlot* slot) {
        return slot->grab().toImage().pixelColor(slot->width() / 4, slot->height() - 8);
    };
    // The focused slot must be less than half as light there.
    QVERIFY(footColour(m_window->Slots[0]).lightness() <
            footColour(m_window->Slots[1]).lightness() / 2);
    // While the photo is dragged, the band is gone and the whole square shows.
    PhotoSlot* slot = m_window->Slots[0];
    const QPointF centre = QPointF(slot->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, centre, slot->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Only the press is sent. The band must vanish as soon as dragging starts, so the focused
    // slot's foot looks like the unfocused one's.
    QApplication::sendEvent(slot, &press);
    QCOMPARE(footColour(slot), footColour(m_window->Slots[1]));
}

void TestMakerWindow::listsOnlyTheSeriesTheMakerMade() {
    // A series that came with the game sits beside the family's in a portable program folder.
    QVERIFY(QDir(m_program->path()).mkpath(QStringLiteral("Dyr")));
    QVERIFY(WriteFile(m_program->filePath(QStringLiteral("Dyr/navne.txt")), "Hund\n"));
    SaveSeries(QStringLiteral("Familie"));
    QCOMPARE(ListedSeries(), QStringList{QStringLiteral("Familie")});
    // Installed, the player's folder holds only the family's series.
    TSerieForm installed(m_program->path() + u'/', OwnSeries::All);
    QCOMPARE(installed.SeriesList->count(), 2);
}

void TestMakerWindow::opensASeriesAgainAndSavesOneCardChanged() {
    SaveSeries(QStringLiteral("Familie"));
    // Saving an opened series must not ask about replacing it. QFAIL returns nothing, so it sits
    // in an inner lambda that can return void, while the outer lambda still returns bool.
    m_window->AskToReplace = [](const QString&) {
        [] { QFAIL("saving the series opened asks no question"); }();
        return false;
    };
    ChooseSeries(QStringLiteral("Familie"));
    QTest::mouseClick(m_window->OpenButton, Qt::LeftButton);
    QTRY_VERIFY(!m_window->IsLoading());
    QCOMPARE(m_window->NameEdit->text(), QStringLiteral("Familie"));
    // OpenedFolder is the folder the window treats as its own series, so a save goes back into it.
    QCOMPARE(m_window->OpenedFolder(), QStringLiteral("Familie"));
    for (int index = 0; index < kPhotosPerSeries; ++index) {
        QVERIFY(!m_window->Slots[index]->IsEmpty());
        QCOMPARE(m_window->PictureNameEdits[index]->text(),
                 QStringLiteral("Kort %1").arg(index + 1));
    }
    // Just after opening, nothing counts as unsaved.
    QVERIFY(!m_window->HasUnsavedPhotos());

    // Card 3 gets an all-green photo and another name.
    QImage green(300, 300, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString greenPhoto = m_photos->filePath(QStringLiteral("Haven.jpg"));
    QVERIFY(WriteFile(greenPhoto, JpegBytes(green)));
    // Index 2 is card 3.
    m_window->SetPhoto(2, greenPhoto);
    QTRY_VERIFY(!m_window->IsLoading());
    m_window->PictureNameEdits[2]->setText(QStringLiteral("Haven"));
    m_window->PictureNameEdits[4]->setText(QStringLiteral("Mormor"));
    // A new photo and new names make the series unsaved again.
    QVERIFY(m_window->HasUnsavedPhotos());
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QVERIFY2(m_window->StatusLabel->text().contains(QStringLiteral("gemt")),
             qPrintable(m_window->StatusLabel->text()));
    // The window loads again after saving, so the checks below wait until it is idle.
    QTRY_VERIFY(!m_window->IsLoading());
    QVERIFY(!m_window->HasUnsavedPhotos());

    QCOMPARE(NearestPatternColour(SavedPicture(3).pixelColor(50, 50)), PatternColour::Green);
    // Card 1 was saved centred and reopened without a change, so it keeps red on the left and blue
    // on the right.
    QCOMPARE(NearestPatternColour(SavedPicture(1).pixelColor(2, 50)), PatternColour::Red);
    QCOMPARE(NearestPatternColour(SavedPicture(1).pixelColor(97, 50)), PatternColour::Blue);
    QFile names(m_program->filePath(QStringLiteral("Familie/navne.txt")));
    QVERIFY(names.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = names.readAll().split('\n');
    QCOMPARE(lines[0], "Kort 1");
    QCOMPARE(lines[2], "Haven");
    QCOMPARE(lines[4], "Mormor");
    // Nothing is left of the old folder, and the series saves again from its new pictures.
    QCOMPARE(
        QDir(m_program->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("Familie")});
    // A second save from the rewritten folder must still work and keep the green picture.
    m_window->PictureNameEdits[0]->setText(QStringLiteral("Morfar"));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    // ReadPictureNames takes the folder with a trailing slash. value(0) gives an empty text when
    // no names come back, so the check fails with the status shown.
    QVERIFY2(ReadPictureNames(m_program->filePath(QStringLiteral("Familie/"))).value(0) ==
                 QStringLiteral("Morfar"),
             qPrintable(m_window->StatusLabel->text()));
    QCOMPARE(NearestPatternColour(SavedPicture(3).pixelColor(50, 50)), PatternColour::Green);
}

void TestMakerWindow::renamesTheChosenSeries_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("listedAfter");
    // listedAfter is the list as shown, in sorted order, joined by commas.
    QTest::newRow("chosen") << "Familien Sørensen" << false << "Familien Sørensen,Ferie";
    QTest::newRow("opened") << "Familien Sørensen" << true << "Familien Sørensen,Ferie";
    // FERIE differs from the existing Ferie only in case, and it is refused just like a name with
    // a slash. An empty answer leaves the series as it was.
    QTest::newRow("taken") << "FERIE" << false << "Familie,Ferie";
    QTest::newRow("refused") << "a/b" << false << "Familie,Ferie";
    QTest::newRow("left") << "" << false << "Familie,Ferie";
}

void TestMakerWindow::renamesTheChosenSeries() {
    QFETCH(QString, newName);
    QFETCH(bool, opened);
    QFETCH(QString, listedAfter);
    SaveSeries(QStringLiteral("Familie"));
    SaveSeries(QStringLiteral("Ferie"));
    ChooseSeries(QStringLiteral("Familie"));
    if (opened) {
        QTest::mouseClick(m_window->OpenButton, Qt::LeftButton);
        QTRY_VERIFY(!m_window->IsLoading());
    }
    QString asked;
    // Records which folder the window asks a new name for, and answers with the row's name.
    m_window->AskForNewName = [&](const QString& folder) {
        asked = folder;
        return newName;
    };
    QTest::mouseClick(m_window->RenameButton, Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("Familie"));
    QCOMPARE(ListedSeries(), listedAfter.split(u','));
    // A rename happened only if the list now starts with the new name. "Familien Sørensen,Ferie"
    // does, while "Familie,Ferie" does not start with FERIE.
    const bool renamed = listedAfter.startsWith(newName) && !newName.isEmpty();
    if (renamed)
        QCOMPARE(m_window->SeriesList->currentItem()->text(), newName);
    else if (!newName.isEmpty())
        QVERIFY2(m_window->StatusLabel->styleSheet().contains(QStringLiteral("color")),
                 qPrintable(m_window->StatusLabel->text()));
    if (opened) {
        // The window goes on with the series under its new name, and saves it there.
        QTRY_VERIFY(!m_window->IsLoading());
        QCOMPARE(m_window->OpenedFolder(), newName);
        QCOMPARE(m_window->NameEdit->text(), newName);
        QVERIFY(!m_window->HasUnsavedPhotos());
        m_window->PictureNameEdits[1]->setText(QStringLiteral("Bob"));
        QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
        QCOMPARE(ReadPictureNames(m_program->filePath(newName + u'/')).value(1),
                 QStringLiteral("Bob"));
        // Saving under the new name must not bring the old folder Familie back into the list.
        QCOMPARE(ListedSeries(), listedAfter.split(u','));
    }
}

void TestMakerWindow::deletesTheChosenSeriesAfterAQuestion_data() {
    QTest::addColumn<QStringList>("answers"); // to the questions in turn
    QTest::addColumn<bool>("wastebasket");    // whether the desktop has one
    QTest::addColumn<bool>("deleted");
    QTest::newRow("into the wastebasket") << QStringList{"Slet"} << true << true;
    QTest::newRow("kept") << QStringList{"Fortryd"} << true << false;
    // Without a wastebasket a second box follows, and only Slet on both boxes deletes the series.
    QTest::newRow("no wastebasket, deleted") << QStringList{"Slet", "Slet"} << false << true;
    QTest::newRow("no wastebasket, kept") << QStringList{"Slet", "Fortryd"} << false << false;
}

void TestMakerWindow::deletesTheChosenSeriesAfterAQuestion() {
    QFETCH(QStringList, answers);
    QFETCH(bool, wastebasket);
    QFETCH(bool, deleted);
    // The desktop's wastebasket in a folder of the test's own. A home on the program folder's
    // file system, so the wastebasket is the home's, not one at that file system's top.
    QTemporaryDir dataHome;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", dataHome.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // The guard puts HOME back and drops XDG_DATA_HOME however the test ends, including the early
    // return of a failed QVERIFY.
    const auto restore = qScopeGuard([&home] {
        qputenv("HOME", home);
        qunsetenv("XDG_DATA_HOME");
    });
    if (!wastebasket)
        m_window->MoveToTrash = [](const QString&) { return false; };
    SaveSeries(QStringLiteral("Familie"));
    SaveSeries(QStringLiteral("Ferie"));
    ChooseSeries(QStringLiteral("Ferie"));
    // Ferie is opened first, so the delete also has to clear the window.
    QTest::mouseClick(m_window->OpenButton, Qt::LeftButton);
    QTRY_VERIFY(!m_window->IsLoading());

    ModalAnswers boxes;
    QStringList asked;
    for (const QString& answer : answers) {
        // Keeps each box's text and clicks the button whose text equals that row's answer.
        boxes.Then([&asked, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            asked << box->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
    }
    // The real question is used in this test only; init kept the hook for it.
    m_window->AskToDelete = m_realAskToDelete;
    QTest::mouseClick(m_window->DeleteButton, Qt::LeftButton);
    QVERIFY(boxes.AllGiven());
    QVERIFY2(boxes.Unanswered.isEmpty(), qPrintable(boxes.Unanswered.join(u',')));
    // value(0) is empty when no box came, so the check fails instead of reading past the list.
    QVERIFY2(asked.value(0).contains(QStringLiteral("Vil du slette billedserien Ferie?")),
             qPrintable(asked.value(0)));
    QCOMPARE(QFileInfo::exists(m_program->filePath(QStringLiteral("Ferie"))), !deleted);
    QCOMPARE(ListedSeries().contains(QStringLiteral("Ferie")), !deleted);
    QVERIFY(ListedSeries().contains(QStringLiteral("Familie")));
    // The series open in the window goes with its folder.
    QCOMPARE(m_window->Slots[0]->IsEmpty(), deleted);
    if (deleted && wastebasket) {
        // Where the desktop keeps it, so it can be put back.
        QVERIFY(
            QFileInfo(dataHome.filePath(QStringLiteral("Trash/files/Ferie/bil1.bmp"))).isFile());
        QVERIFY(
            QFileInfo(dataHome.filePath(QStringLiteral("Trash/info/Ferie.trashinfo"))).isFile());
    }
}

void TestMakerWindow::titleNamesTheSeriesInTheWindow_data() {
    QTest::addColumn<QString>("step"); // what the family does after saving the series Familie
    QTest::addColumn<QString>("title");
    QTest::newRow("saved") << ""
                           << "Billedserien Familie";
    QTest::newRow("new after a saved one") << "new"
                                           << "Ny billedserie";
    QTest::newRow("opened again") << "open"
                                  << "Billedserien Familie";
    QTest::newRow("renamed while open") << "rename"
                                        << "Billedserien Ferie";
    QTest::newRow("another one renamed") << "rename another"
                                         << "Billedserien Familie";
    QTest::newRow("deleted while open") << "delete"
                                        << "Ny billedserie";
}

void TestMakerWindow::titleNamesTheSeriesInTheWindow() {
    QFETCH(QString, step);
    QFETCH(QString, title);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Ny billedserie"));
    // The extra series Anden is saved and cleared first, so the rename step has another series to
    // rename.
    if (step == u"rename another")
        SaveSeries(QStringLiteral("Anden"));
    AddAndWait(WriteTwelvePhotos());
    m_window->NameEdit->setText(QStringLiteral("Familie"));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QVERIFY(QFileInfo(m_program->filePath(QStringLiteral("Familie"))).isDir());
    if (step == u"new") {
        QTest::mouseClick(m_window->NewButton, Qt::LeftButton);
    } else if (step == u"open") {
        QTest::mouseClick(m_window->NewButton, Qt::LeftButton);
        ChooseSeries(QStringLiteral("Familie"));
        QTest::mouseClick(m_window->OpenButton, Qt::LeftButton);
    } else if (step.startsWith(u"rename")) {
        // "rename" picks the open Familie; "rename another" picks Anden and leaves the title on
        // Familie.
        ChooseSeries(step == u"rename" ? QStringLiteral("Familie") : QStringLiteral("Anden"));
        m_window->AskForNewName = [](const QString&) { return QStringLiteral("Ferie"); };
        QTest::mouseClick(m_window->RenameButton, Qt::LeftButton);
    } else if (step == u"delete") {
        ChooseSeries(QStringLiteral("Familie"));
        m_window->AskToDelete = [](const QString&) { return true; };
        // Deletes the folder outright, so no wastebasket is involved.
        m_window->MoveToTrash = [](const QString& path) { return QDir(path).removeRecursively(); };
        QTest::mouseClick(m_window->DeleteButton, Qt::LeftButton);
    }
    // Opening and deleting can reload the window, so the title is read only once it is idle.
    QTRY_VERIFY(!m_window->IsLoading());
    QCOMPARE(m_window->windowTitle(), title);
}

void TestMakerWindow::changingAPhotoOpensWhereTheSeriesPhotosCameFrom_data() {
    QTest::addColumn<QString>("step");       // what happens after the series Familie was saved
    QTest::addColumn<bool>("inPhotoFolder"); // or else in the pictures folder
    // Only a folder the saved series remembers, and that still exists, opens the dialog there. A
    // new series, a deleted photo folder, or a series file that remembers nothing opens the
    // pictures folder.
    QTest::newRow("just saved") << "" << true;
    QTest::newRow("a new series after it") << "new" << false;
    QTest::newRow("opened again by another run") << "open" << true;
    QTest::newRow("renamed, then opened by another run") << "rename" << true;
    QTest::newRow("its photos' folder gone") << "photos gone" << false;
    QTest::newRow("saved by an earlier maker") << "nothing remembered" << false;
}

void TestMakerWindow::changingAPhotoOpensWhereTheSeriesPhotosCameFrom() {
    QFETCH(QString, step);
    QFETCH(bool, inPhotoFolder);
    QTemporaryDir config;
    QString pictures;
    NewWindowWithPicturesFolder(config, pictures);
    const QString photoFolder = m_photos->path();
    // The photos come as init()'s window gets them; the file dialog is the window's own.
    const auto askByDialog = m_window->AskForPhotos;
    m_window->AskForPhotos = [this](bool) { return std::exchange(m_asked, {}); };
    AddAndWait(WriteTwelvePhotos());
    m_window->AskForPhotos = askByDialog;
    m_window->NameEdit->setText(QStringLiteral("Familie"));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QTRY_VERIFY(!m_window->IsLoading());
    QString series = QStringLiteral("Familie");
    if (step == u"new") {
        QTest::mouseClick(m_window->NewButton, Qt::LeftButton);
    } else if (step != u"") {
        if (step == u"rename") {
            series = QStringLiteral("Ferie");
            // RenameSeries returns an empty text when the rename went through.
            QCOMPARE(RenameSeries(m_program->path() + u'/', QStringLiteral("Familie"), series),
                     QString());
        } else if (step == u"photos gone") {
            // Removes the photos' folder, so the remembered place no longer exists.
            QVERIFY(m_photos->remove());
        } else if (step == u"nothing remembered") {
            // The .kavoli-serie file is replaced by one that holds only its first line, so the
            // series still marks itself as the maker's but remembers no folder.
            QVERIFY(QFile::remove(m_program->filePath(QStringLiteral("Familie/.kavoli-serie"))));
            QVERIFY(WriteFile(m_program->filePath(QStringLiteral("Familie/.kavoli-serie")),
                              "kavoli-serie\n"));
        }
        // A fresh window plays the next run, so whatever it knows of the photos must come from the
        // series folder.
        NewWindowWithPicturesFolder(config, pictures);
        ChooseSeries(series);
        QTest::mouseClick(m_window->OpenButton, Qt::LeftButton);
        QTRY_VERIFY(!m_window->IsLoading());
        QCOMPARE(m_window->OpenedFolder(), series);
    }

    QString openedIn;
    ModalAnswers answers;
    answers.Then([&openedIn](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        openedIn = dialog->directory().absolutePath();
        // Rejecting leaves the slot as it was; only the folder the dialog opened in matters here.
        static_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(m_window->ReplaceButton, Qt::LeftButton);
    QVERIFY(answers.AllGiven());
    QCOMPARE(openedIn, inPhotoFolder ? photoFolder : pictures);
}

QTEST_MAIN(TestMakerWindow)
#include "test_maker_window.moc"
