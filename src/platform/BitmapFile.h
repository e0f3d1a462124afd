#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Reads a Windows bitmap (.bmp) file of the program folder and decodes it.
//
// Returns a null image when the file is missing, unreadable or no regular file, is no bitmap,
// declares more than 4096 pixels across or down, or holds less pixel data than its header
// promises: Qt's own reader leaves the pixels of a file cut short with whatever memory held, so
// the file is checked whole before it is decoded.
QImage LoadBitmapFile(const QString& path);

// Decodes the bytes of a bitmap file, checked as LoadBitmapFile checks them, into `image`. The
// decoder writes into the pixel memory of `image` when that already has the picture's size and
// format. False, leaving `image` unspecified, for bytes that LoadBitmapFile refuses.
bool DecodeBitmap(const QByteArray& bytes, QImage& image);
