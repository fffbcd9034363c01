#pragma once

#include <QString>
#include <QVector>

namespace dz {

// What a field holds; learnt from the table's own declaration, never guessed from data.
enum class FieldKind { String, Integer, AutoInc, Float, Date, Time, DateTime, Boolean, Memo, Graphic, Blob };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::String;
    int size = 0;   // characters for String fields, 0 where the kind has no width
    bool required = false;
};

using FieldList = QVector<FieldDef>;

// Index of the field named `name` (letter case ignored), or -1.
int findField(const FieldList &fields, const QString &name);

}  // namespace dz
