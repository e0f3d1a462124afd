/*
 * Loads the Danish translations into a QApplication and checks that Qt's standard dialog buttons
 * then carry Danish texts, with one data row per button.
 */
#include "platform/QtTexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

// Qt's own buttons and dialogs speak Danish, as the program's own texts do.
class TestQtTexts : public QObject {
    Q_OBJECT

private slots:
    void standardButtonsAreDanish_data() {
        QTest::addColumn<QDialogButtonBox::StandardButton>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancel") << QDialogButtonBox::Cancel << QStringLiteral("Annuller");
        // The ampersand marks the shortcut letter, so it is part of the compared text; Cancel has
        // none.
        QTest::newRow("yes") << QDialogButtonBox::Yes << QStringLiteral("&Ja");
        QTest::newRow("no") << QDialogButtonBox::No << QStringLiteral("&Nej");
    }

    void standardButtonsAreDanish() {
        QFETCH(QDialogButtonBox::StandardButton, button);
        QFETCH(QString, text);
        // The box holds just this one standard button, and button() hands it back so its
        // translated text can be read.
        QDialogButtonBox box(button);
        QCOMPARE(box.button(button)->text(), text);
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Loaded before qExec so that every row sees the translations; the QApplication comes first
    // because widgets need one.
    LoadTranslations(app, QStringLiteral("da"), QString());
    TestQtTexts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_qt_texts.moc"
