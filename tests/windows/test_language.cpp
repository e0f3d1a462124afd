#include "windows/WindowTestKit.h"

#include "dialogs/forlad.h"
#include "game/SpokenWords.h"
#include "game/vend.h"
#include "maker/serie.h"
#include "platform/CardSlot.h"
#include "platform/QtTexts.h"
#include "scores/score.h"
#include "series/PictureNames.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A few texts of each kind a player meets: a label, a hint, a caption, a window's title, what a
// screen reader says, Qt's own buttons, and an error the list gives in English in any language.
struct ShownText {
    const char* name;
    std::function<QString()> shown;
    const char* danish;
    const char* english;
};

// The name of the series' first picture, as a face-up card says it, from a folder holding the
// names files given (navne.txt, navne.en.txt); a file given empty is left out.
QString FirstPictureName(const QByteArray& danish, const QByteArray& english) {
    QTemporaryDir folder;
    const std::pair<const char*, QByteArray> files[] = {{"navne.txt", danish},
                                                        {"navne.en.txt", english}};
    for (const auto& [fileName, text] : files) {
        QFile file(folder.filePath(QString::fromLatin1(fileName)));
        if (!text.isEmpty() &&
            !(file.open(QIODevice::WriteOnly) && file.write(text) == text.size()))
            return QStringLiteral("cannot write ") + file.fileName();
    }
    return PictureName(ReadPictureNames(folder.path() + u'/'), 1);
}

// What the maker tells of a photo whose file name gives it no name: what the game will say.
QString MakerUnnamedPictureHint() {
    QTemporaryDir program;
    TSerieForm maker(program.path() + u'/');
    maker.SetPhoto(1, program.filePath(QStringLiteral("IMG_20240612_141233.jpg")));
    return maker.PictureNameEdits[1]->toolTip();
}

QString QtCancelButton() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

const ShownText kTexts[] = {
    {"quit question", [] { return AfslutForm->Label1->text(); }, "Vil du afslutte?",
     "Quit the game?"},
    {"new game hint", [] { return Form1->BitBtn1->toolTip(); },
     "Bland billederne og start nyt spil", "Shuffle the pictures and start a new game"},
    {"settings done button", [] { return Form1->BitBtn11->text(); },
     "Tryk her når du er færdig med at indstille", "Click here when the settings are done"},
    {"list title", [] { return ScoreForm->windowTitle(); }, "De bedste Kavoli'er",
     "The best Kavoli players"},
    {"a new deal as a screen reader hears it", [] { return SpokenDeal(1); },
     "Kortene er delt ud, A1", "The cards are dealt, A1"},
    {"Qt's own cancel button", QtCancelButton, "Annuller", "Cancel"},
    {"picture name, a series that comes with the game",
     [] { return FirstPictureName("elefant\n", "elephant\n"); }, "elefant", "elephant"},
    {"picture name, an own series", [] { return FirstPictureName("Mormor\n", {}); }, "Mormor",
     "Mormor"},
    {"picture name, the English file broken",
     [] { return FirstPictureName("elefant\n", "eleph\xE6nt\n"); }, "elefant", "elefant"},
    {"picture without a name", [] { return FirstPictureName({}, {}); }, "billede 1", "picture 1"},
    {"the maker's word for a picture without a name", MakerUnnamedPictureHint,
     "Billedet har intet navn endnu, så skærmlæseren siger \"billede 2\". Skriv, hvad billedet "
     "viser.",
     "The picture has no name yet, so the screen reader says \"picture 2\". Type what the "
     "picture shows."},
    {"an error of the list file",
     [] { return QCoreApplication::translate("TopList", "Cannot open file %1").arg(u"Top.lst"); },
     "Cannot open file Top.lst", "Cannot open file Top.lst"},
};

} // namespace

// Run once under each locale the test is registered with; `expected` is the language that
// locale must give.
class TestLanguage : public QObject {
    Q_OBJECT
public:
    TestLanguage(QString chosen, QString expected)
        : m_chosen(std::move(chosen))
        , m_expected(std::move(expected)) {}

private slots:
    void initTestCase() { m_game.Create(); }

    void choosesTheLanguageOfTheLocale() { QCOMPARE(m_chosen, m_expected); }

    void windowsShowTheTextsOfTheLanguage_data() {
        QTest::addColumn<int>("index");
        for (int index = 0; index < int(std::size(kTexts)); ++index)
            QTest::newRow(kTexts[index].name) << index;
    }

    void windowsShowTheTextsOfTheLanguage() {
        QFETCH(int, index);
        const ShownText& text = kTexts[index];
        QCOMPARE(text.shown(), QString::fromUtf8(m_expected == u"en" ? text.english : text.danish));
    }

    // Last: the windows' first activation deals.
    void aTurnedCardSaysItsPictureInTheLanguage() {
        m_game.folder.AddSeries(QStringLiteral("Dyr"));
        m_game.folder.AddFile(QStringLiteral("Dyr/navne.txt"), "elefant\n");
        m_game.folder.AddFile(QStringLiteral("Dyr/navne.en.txt"), "elephant\n");
        m_game.answers.Then(ChooseSeries(QStringLiteral("DYR")));
        m_game.Activate();
        const int card = CardsOfPicture(1).first;
        ClickCard(card);
        const QString said = Form1->GroupBox[card]->AccessibleName();
        const QString name =
            m_expected == u"en" ? QStringLiteral("elephant") : QStringLiteral("elefant");
        QVERIFY2(said.contains(name), qPrintable(said));
    }

private:
    QString m_chosen;
    QString m_expected;
    GameUnderTest m_game;
};

// test_language LANGUAGE [Qt Test options]: LANGUAGE is "da" or "en".
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const QString expected = arguments.size() > 1 ? arguments.takeAt(1) : QString();
    const QString chosen = LoadDesktopLanguage(app, QStringLiteral(KAVOLI_TRANSLATIONS_DIR));
    TestLanguage test(chosen, expected);
    return QTest::qExec(&test, arguments);
}

#include "test_language.moc"
