/*
 * Finds a field's index by case-insensitive name.
 */
#include "data/FieldDef.h"

namespace dz {

int findField(const FieldList &fields, const QString &name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace dz
