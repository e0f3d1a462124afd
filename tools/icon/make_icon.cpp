// Writes the program icon as a PNG file, for the desktop entry beside the program.

#include "platform/Glyphs.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png\n");
        return 2;
    }
    constexpr int kSide = 128;
    return ProgramIcon().pixmap(kSide, kSide).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
