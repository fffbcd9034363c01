#pragma once

#include <QByteArray>
#include <QImage>

namespace dz::picture {

// A picture field holds an 8-byte header (uint16 LE count = 1, uint16 LE type = 0x0100,
// int32 LE length of what follows) and then a whole BMP file. Values written by other tools may
// lack the header, so readers accept a bare BMP file too.

// The stored form of `bmpFile`.
QByteArray wrap(const QByteArray &bmpFile);

// The BMP file inside a stored value: the header is skipped only when it is complete and its
// length matches the value exactly; anything else is taken as a bare BMP file.
QByteArray bitmapBytes(const QByteArray &stored);

// Stored form of `image` as a BMP; empty for a null image.
QByteArray fromImage(const QImage &image);

// The picture of a stored value; a null image for empty or undecodable data.
QImage toImage(const QByteArray &stored);

}  // namespace dz::picture
