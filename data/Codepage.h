#pragma once

#include <QByteArray>
#include <QString>

namespace dz {

// Text in one of the code pages dBase files are written in.
// Wraps glibc's iconv: Qt 6's QStringConverter knows no single-byte Windows or DOS code pages.
class Codepage {
public:
    // `iconvName` is a name iconv knows ("CP1250", "UTF-8"); see isValid().
    explicit Codepage(const QString &iconvName);
    ~Codepage();
    Codepage(const Codepage &) = delete;
    Codepage &operator=(const Codepage &) = delete;

    bool isValid() const;
    QString name() const { return name_; }

    // Bytes the code page does not define become U+FFFD.
    QString decode(const QByteArray &bytes) const;
    // Characters the code page lacks become '?'.
    QByteArray encode(const QString &text) const;

    // The iconv name for what a dBase file declares: shapelib's "LDID/<n>" for the language driver
    // byte, or the contents of a .cpg file ("1250", "UTF-8", "windows-1250"...). Windows-1250 when
    // the file declares nothing or something unknown.
    static QString fromDbf(const QString &codePageOfFile);

private:
    QString name_;
    void *toUtf8_;    // iconv_t, kept opaque so callers need not include iconv.h
    void *fromUtf8_;
};

}  // namespace dz
