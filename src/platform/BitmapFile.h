#pragma once

#include <QImage>
#include <QString>

// Reads a Windows bitmap (.bmp) file and decodes it.
//
// Returns a null image when the file is missing or unreadable, is no bitmap, or holds less
// pixel data than its header promises: Qt's own reader fills the rows of a file cut short with
// whatever memory held, so the file is checked whole before it is decoded.
QImage LoadBitmapFile(const QString& path);
