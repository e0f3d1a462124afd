// The least Qt Widgets program that shows a window with text, as the yardstick of the game's
// start: Fusion style, an 11-pixel Liberation Sans application font, one label and one
// disabled button. bench/startup times it beside the game.
//
// With --chooser it keeps the game's start order instead, and nothing else: a window of the
// game's size ("Reference") that, at its first activation, opens a dialog of the series
// chooser's size ("Reference chooser") holding that label and button. What it takes beyond the
// plain window is what the start order itself costs, before any of the game's own work.

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

#include <cstring>

namespace {

void AddTextAndButton(QWidget* window) {
    auto* label = new QLabel(QStringLiteral("Vælg en billedeserie"), window);
    label->setGeometry(8, 8, 170, 16);
    auto* button = new QPushButton(QStringLiteral("Vælg"), window);
    button->setGeometry(8, 112, 75, 25);
    button->setEnabled(false);
}

// Opens the chooser-sized dialog at its first activation, as the game's main window does.
class StartOrderWindow : public QWidget {
protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::WindowActivate && !m_activated) {
            m_activated = true;
            QDialog chooser(this);
            chooser.setWindowTitle(QStringLiteral("Reference chooser"));
            chooser.resize(186, 148);
            AddTextAndButton(&chooser);
            chooser.exec();
        }
        return handled;
    }

private:
    bool m_activated = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    app.setFont(font);

    if (argc > 1 && std::strcmp(argv[1], "--chooser") == 0) {
        StartOrderWindow window;
        window.setWindowTitle(QStringLiteral("Reference"));
        window.resize(640, 480);
        new QLabel(QStringLiteral("Tid: 0"), &window);
        window.show();
        window.activateWindow();
        return app.exec();
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.resize(186, 148);
    AddTextAndButton(&window);
    window.show();
    return app.exec();
}
