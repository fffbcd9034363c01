#pragma once

#include "data/FieldDef.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace dz {
class Codepage;
}

namespace dz::dbf {

QString notDbf();

// shapelib believes the header it reads, so a damaged or cut file is turned away here first.
// Returns why the file cannot be used, or an empty string.
QString checkHeader(const QString &path, int &fieldCount, qint64 &recordCount);

// A field as the file declares it: dBase type letter, width in bytes, decimals.
struct Column {
    char type = 'C';
    int width = 0;
    int decimals = 0;
    bool operator==(const Column &) const = default;
};

// Whether the field's contents are read at all (memo and binary fields are not).
bool readable(char type);
FieldKind kindOf(const Column &c);

// shapelib strips blanks on both ends when it reads; values are compared the way it returns them.
template <class Text> Text trimBlanks(const Text &s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == u' ') ++from;
    while (to > from && s.at(to - 1) == u' ') --to;
    return s.mid(from, to - from);
}

// Text cut to `width` characters and then to `width` bytes in the file's code page.
QByteArray fitText(QString s, int width, const Codepage &cp);

// The bytes a value takes in its field, padded to the width; throws when it cannot be stored.
QByteArray fieldBytes(const FieldDef &f, const Column &c, const QVariant &v, const Codepage &cp);

// A field's text as shapelib returns it, read as a value of `kind`; unreadable text is null.
QVariant parseValue(FieldKind kind, const QByteArray &raw, const Codepage &cp);

}  // namespace dz::dbf
