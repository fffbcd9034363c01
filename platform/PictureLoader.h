#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace dz::picture {

// Why a picture file was refused; the text is what the operator reads in the error box.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Decoding stops rather than allocate more than this for one picture, so a hostile file
// (a small header claiming a huge picture) cannot exhaust memory.
constexpr int kAllocationLimitMb = 64;

// Applies that bound to every image reader of the program: Qt keeps one limit for the process,
// so stored pictures are read under the same bound as the files they came from.
void boundDecoding();

// The extensions (lower case, without the dot) the loader reads.
QStringList knownExtensions();

// Reads a picture file, the format chosen by the file's extension alone: Windows bitmaps,
// icons, GIF (its first frame), JPEG and PNG. The result is opaque (transparent parts on white),
// since it ends up in a bitmap. Throws LoadError with "Unknown picture file extension (.%s)" for
// another extension, or with the reader's message when the file does not read as its format.
QImage loadFile(const QString &fileName);

}  // namespace dz::picture
