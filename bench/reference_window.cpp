// The least Qt Widgets program that shows a window with text, as the yardstick of the game's
// start: Fusion style, an 11-pixel Liberation Sans application font, one label and one
// disabled button. bench/startup times it beside the game.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    app.setFont(font);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.resize(186, 148);
    auto* label = new QLabel(QStringLiteral("Vælg en billedeserie"), &window);
    label->setGeometry(8, 8, 170, 16);
    auto* button = new QPushButton(QStringLiteral("Vælg"), &window);
    button->setGeometry(8, 112, 75, 25);
    button->setEnabled(false);
    window.show();
    return app.exec();
}
