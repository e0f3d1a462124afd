/*
 * Sets the program-wide style, font and icon, and centres fixed-size windows on the free area of
 * their screen.
 */
#include "platform/AppLook.h"

#include "platform/Glyphs.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

QFont DesignFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void ApplyAppLook(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(DesignFont());
    app.setWindowIcon(ProgramIcon());
}

namespace {

QRect FreeScreenArea(const QWidget* window) {
    // A window not yet placed on a screen falls back to the primary one.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

} // namespace

void PlaceCentredOnScreen(QWidget* window, QSize clientSize) {
    // The size is fixed first, so the frame that CentreOnScreen measures already has it.
    window->setFixedSize(clientSize);
    CentreOnScreen(window);
}

void CentreOnScreen(QWidget* window) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(FreeScreenArea(window).center());
    window->move(frame.topLeft());
}
