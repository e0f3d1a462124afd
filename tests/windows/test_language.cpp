#include "windows/WindowTestKit.h"

#include "dialogs/forlad.h"
#include "game/SpokenWords.h"
#include "game/vend.h"
#include "platform/QtTexts.h"
#include "scores/score.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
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
