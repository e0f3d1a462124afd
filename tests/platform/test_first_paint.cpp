// AfterFirstPaint: the action runs once, from the event loop after the widget's first paint, and
// not at all when the widget is never painted or its context goes first.

#include "platform/FirstPaint.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Counts its paints, and tells whether one is under way.
class PaintCounter : public QWidget {
public:
    int paints = 0;
    bool painting = false;

protected:
    void paintEvent(QPaintEvent*) override {
        painting = true;
        ++paints;
        painting = false;
    }
};

} // namespace

class TestFirstPaint : public QObject {
    Q_OBJECT
private slots:
    void actionRunsOnceAfterTheFirstPaint_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("contextGoes");
        QTest::addColumn<int>("runs");
        QTest::newRow("shown and painted again") << true << false << 1;
        QTest::newRow("never shown") << false << false << 0;
        QTest::newRow("context gone before the paint") << true << true << 0;
    }

    void actionRunsOnceAfterTheFirstPaint() {
        QFETCH(bool, shown);
        QFETCH(bool, contextGoes);
        QFETCH(int, runs);
        PaintCounter widget;
        widget.resize(100, 100);
        auto context = std::make_unique<QObject>();
        int ran = 0;
        int paintsWhenRun = 0;
        bool ranWhilePainting = false;
        AfterFirstPaint(&widget, context.get(), [&] {
            ++ran;
            paintsWhenRun = widget.paints;
            ranWhilePainting = widget.painting;
        });
        if (contextGoes)
            context.reset();
        if (shown) {
            widget.show();
            QVERIFY(QTest::qWaitForWindowExposed(&widget));
            widget.repaint();
            widget.repaint();
        }
        QTest::qWait(50);
        QCOMPARE(ran, runs);
        if (runs > 0) {
            QVERIFY(paintsWhenRun >= 1);
            QVERIFY(!ranWhilePainting);
        }
    }
};

QTEST_MAIN(TestFirstPaint)
#include "test_first_paint.moc"
