#include "maker/PhotoKit.h"
#include "maker/PhotoSlot.h"
#include "maker/SeriesWriter.h"
#include "maker/serie.h"
#include "platform/BitmapFile.h"
#include "windows/WindowTestKit.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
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

private:
    // Photo n: its left half red, its right half blue, 400x200.
    QString WritePhoto(int n);
    QStringList WriteTwelvePhotos();
    void DragPhoto(PhotoSlot* slot, QPoint by);
    QImage SavedPicture(int file) const;

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_photos;
    std::unique_ptr<TSerieForm> m_window;
    QStringList m_asked; // what AskForPhotos answers next
    // The window's own question box and file dialog, for the tests that answer them.
    std::function<bool(const QString&)> m_realAskToReplace;
    std::function<QStringList(bool)> m_realAskForPhotos;
};

void TestMakerWindow::init() {
    m_program = std::make_unique<QTemporaryDir>();
    m_photos = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<TSerieForm>(m_program->path() + u'/');
    m_realAskToReplace = m_window->AskToReplace;
    m_realAskForPhotos = m_window->AskForPhotos;
    m_window->AskForPhotos = [this](bool) { return std::exchange(m_asked, {}); };
    m_window->AskToReplace = [](const QString&) { return true; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMakerWindow::cleanup() {
    m_window.reset();
    m_photos.reset();
    m_program.reset();
}

QString TestMakerWindow::WritePhoto(int n) {
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width() / 2; ++x)
            photo.setPixel(x, y, qRgb(255, 0, 0));
    const QString path = m_photos->filePath(QStringLiteral("foto%1.jpg").arg(n));
    return WriteFile(path, JpegBytes(photo)) ? path : QString();
}

QStringList TestMakerWindow::WriteTwelvePhotos() {
    QStringList paths;
    for (int n = 1; n <= kPhotosPerSeries; ++n)
        paths << WritePhoto(n);
    return paths;
}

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

QImage TestMakerWindow::SavedPicture(int file) const {
    return LoadBitmapFile(m_program->filePath(QStringLiteral("Familie/bil%1.bmp").arg(file)));
}

void TestMakerWindow::savesTwelvePhotosWithAMovedCut() {
    m_asked = WriteTwelvePhotos();
    QTest::mouseClick(m_window->AddButton, Qt::LeftButton);
    for (const PhotoSlot* slot : m_window->Slots)
        QVERIFY(!slot->IsEmpty());

    // Dragging the photo half a slot to the right shows its left edge: all red.
    DragPhoto(m_window->Slots[0], QPoint(48, 0));
    QCOMPARE(m_window->Slots[0]->Cut().centreX, 0.25);

    QTest::keyClicks(m_window->NameEdit, QStringLiteral("Familie"));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    const QString folder = m_program->filePath(QStringLiteral("Familie"));
    QVERIFY2(m_window->StatusLabel->text().contains(folder),
             qPrintable(m_window->StatusLabel->text()));

    const QImage moved = SavedPicture(1);
    QCOMPARE(moved.size(), QSize(100, 100));
    QCOMPARE(NearestPatternColour(moved.pixelColor(2, 50)), PatternColour::Red);
    QCOMPARE(NearestPatternColour(moved.pixelColor(97, 50)), PatternColour::Red);
    for (int file : {2, 12 + 2}) {
        const QImage centred = SavedPicture(file);
        const int side = centred.width();
        QCOMPARE(NearestPatternColour(centred.pixelColor(2, side / 2)), PatternColour::Red);
        QCOMPARE(NearestPatternColour(centred.pixelColor(side - 3, side / 2)), PatternColour::Blue);
    }
    QCOMPARE(SavedPicture(13).size(), QSize(80, 80));
}

void TestMakerWindow::keyboardMovesTheCutAndChangesThePhoto() {
    m_asked = {WritePhoto(1)};
    QTest::mouseClick(m_window->AddButton, Qt::LeftButton);
    PhotoSlot* slot = m_window->Slots[0];

    // From the name field, Tab goes to the first slot.
    m_window->NameEdit->setFocus();
    QTest::keyClick(m_window->NameEdit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slot);

    QTest::keyClick(slot, Qt::Key_Right);
    QVERIFY(slot->Cut().centreX > 0.5);
    QTest::keyClick(slot, Qt::Key_Plus);
    QVERIFY(slot->Cut().side < 1.0);

    QTest::keyClick(slot, Qt::Key_Delete);
    QVERIFY(slot->IsEmpty());
    QCOMPARE(slot->accessibleName(), QStringLiteral("Billede 1: tom"));

    // Space asks for a photo for this slot.
    m_asked = {WritePhoto(2)};
    QTest::keyClick(slot, Qt::Key_Space);
    QCOMPARE(slot->PhotoPath(), m_photos->filePath(QStringLiteral("foto2.jpg")));
    QCOMPARE(slot->accessibleName(), QStringLiteral("Billede 1: foto2.jpg"));
}

void TestMakerWindow::tooFewPhotosAreNotSaved() {
    QStringList photos = WriteTwelvePhotos();
    photos.removeLast();
    m_asked = photos;
    QTest::mouseClick(m_window->AddButton, Qt::LeftButton);
    m_window->NameEdit->setText(QStringLiteral("Familie"));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QVERIFY2(m_window->StatusLabel->text().contains(QStringLiteral("ikke 11")),
             qPrintable(m_window->StatusLabel->text()));
    QVERIFY(
        QDir(m_program->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestMakerWindow::photosBeyondTwelveAreLeftOut() {
    QStringList photos = WriteTwelvePhotos();
    photos << WritePhoto(13) << WritePhoto(14);
    m_asked = photos;
    QTest::mouseClick(m_window->AddButton, Qt::LeftButton);
    QCOMPARE(m_window->Slots[11]->PhotoPath(), photos[11]);
    QVERIFY2(m_window->StatusLabel->text().contains(QStringLiteral("2 kom ikke med")),
             qPrintable(m_window->StatusLabel->text()));
}

void TestMakerWindow::everyControlHasAnAccessibleName() {
    for (QWidget* control : m_window->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus)
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }
}

// Clicks the button of the modal message box whose text is `caption`.
static ModalAnswers::Answer ClickBoxButton(const QString& caption) {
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
    QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("Familie")));
    QVERIFY(WriteFile(m_program->filePath(QStringLiteral("Familie/bil1.bmp")), "old"));
    m_window->AskToReplace = m_realAskToReplace;
    m_asked = WriteTwelvePhotos();
    QTest::mouseClick(m_window->AddButton, Qt::LeftButton);
    m_window->NameEdit->setText(QStringLiteral("familie"));

    ModalAnswers answers;
    answers.Then(ClickBoxButton(answer));
    QTest::mouseClick(m_window->SaveButton, Qt::LeftButton);
    QVERIFY(answers.AllGiven());
    QVERIFY2(answers.Unanswered.isEmpty(), qPrintable(answers.Unanswered.join(u',')));
    QCOMPARE(SavedPicture(1).isNull(), !replaced);
    QCOMPARE(QFileInfo::exists(m_program->filePath(QStringLiteral("Familie/bil24.bmp"))), replaced);
}

void TestMakerWindow::fileDialogPutsThePhotoIntoTheSlot() {
    m_window->AskForPhotos = m_realAskForPhotos;
    const QString photo = WritePhoto(1);
    ModalAnswers answers;
    answers.Then([&photo](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // Typed into the file name field, as a player may.
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(fileName);
        QTest::keyClicks(fileName, photo);
        // Accepting checks the selection, as the dialog's "Åbn" does.
        static_cast<QDialog*>(dialog)->accept();
    });
    m_window->Slots[4]->setFocus();
    QTest::keyClick(m_window->Slots[4], Qt::Key_Space);
    QVERIFY(answers.AllGiven());
    QVERIFY2(answers.Unanswered.isEmpty(), qPrintable(answers.Unanswered.join(u',')));
    QCOMPARE(m_window->Slots[4]->PhotoPath(), photo);
}

QTEST_MAIN(TestMakerWindow)
#include "test_maker_window.moc"
