// Writes the program icon as a PNG file of SIDE pixels (128 unless given), for the desktop
// entry beside the program and the icon theme of an installed game.

#include "platform/Glyphs.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int side = argc == 3 ? std::atoi(argv[2]) : 128;
    if ((argc != 2 && argc != 3) || side <= 0) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png [SIDE]\n");
        return 2;
    }
    return ProgramIcon().pixmap(side, side).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
