/*
 * Binds a tristate check box to a field: a null value shows partially checked, other values
 * checked or unchecked by truth. A click never toggles the box itself; it writes the field, and
 * the field's change updates the box.
 */
#include "controls/DBCheckBox.h"

#include "controls/Guard.h"

namespace dz {

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {
    setTristate(true);
    link_ = new FieldLink(this, [this] {
        const QVariant v = link_->value();
        setCheckState(v.isNull() ? Qt::PartiallyChecked : v.toBool() ? Qt::Checked : Qt::Unchecked);
    });
}

void DBCheckBox::nextCheckState() {
    // A partially checked box counts as not ticked, so a click on it stores true.
    const bool tick = checkState() != Qt::Checked;
    guarded(this, [&] {
        const int f = link_->field();
        DataSource *source = link_->dataSource();
        // Without a field, a source, or a started edit, nothing is written and the box keeps its
        // state.
        if (f < 0 || !source || !source->startTyping()) return;
        link_->cursor()->setValue(f, tick);  // the field's change sets the box
    });
}

}  // namespace dz
