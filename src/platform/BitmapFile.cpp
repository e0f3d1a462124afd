#include "platform/BitmapFile.h"

QImage LoadBitmapFile(const QString& path) { return QImage(path, "BMP"); }
