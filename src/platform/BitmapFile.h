#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reads a Windows bitmap (.bmp) file of the program folder and decodes it.
//
// Returns a null image when the file is missing, unreadable or no regular file, is no bitmap,
// declares more than 4096 pixels across or down, or holds less pixel data than its header
// promises: Qt's own reader leaves the pixels of a file cut short with whatever memory held, so
// the file is checked whole before it is decoded.
QImage LoadBitmapFile(const QString& path);

// The picture size that the header of the bitmap file at `path` declares, read without its pixels;
// invalid where LoadBitmapFile would refuse the file for its header alone. A file of the right
// size may still be refused by LoadBitmapFile.
QSize BitmapFileSize(const QString& path);

// Decodes the bytes of a bitmap file, checked as LoadBitmapFile checks them, into `image`. The
// decoder writes into the pixel memory of `image` when that already has the picture's size and
// format. False, leaving `image` unspecified, for bytes that LoadBitmapFile refuses.
bool DecodeBitmap(const QByteArray& bytes, QImage& image);
