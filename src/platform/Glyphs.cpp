#include "platform/Glyphs.h"

QPixmap DrawGlyph(Glyph) { return QPixmap(32, 16); }
QPixmap DrawLogo() { return QPixmap(100, 100); }
QIcon ProgramIcon() { return QIcon(); }
