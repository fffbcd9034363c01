/*
 * Tracks one field of a data source's cursor and calls the owner's refresh callback when that
 * field's shown value may change. relink() replaces its connections whenever the source or field
 * name is set. The accessors resolve the field index afresh on each call, so they follow cursor
 * changes.
 */
#include "controls/FieldLink.h"

namespace dz {

FieldLink::FieldLink(QObject *owner, std::function<void()> refresh) : QObject(owner), refresh_(std::move(refresh)) {}

void FieldLink::setDataSource(DataSource *source) {
    source_ = source;
    relink();
}

void FieldLink::setDataField(const QString &name) {
    fieldName_ = name;
    relink();
}

void FieldLink::relink() {
    for (const auto &c : links_) disconnect(c);
    links_.clear();
    if (source_) {
        // Any earlier connections were already cut above, so setting the source and then the field
        // leaves one set of connections, not two.
        links_ << connect(source_, &DataSource::recordChanged, this, [this] { refresh_(); })
               << connect(source_, &DataSource::dataSetChanged, this, [this] { refresh_(); })
               << connect(source_, &DataSource::stateChanged, this, [this] { refresh_(); })
               << connect(source_, &DataSource::fieldChanged, this, [this](int f) {
                      // field() is looked up at emit time, so a write to a different field does
                      // not refresh this control.
                      if (f == field()) refresh_();
                  });
    }
    // Called even with no source, so the control is cleared when it is unbound.
    refresh_();
}

int FieldLink::field() const {
    const Cursor *c = cursor();
    return c && !fieldName_.isEmpty() ? c->fieldIndex(fieldName_) : -1;
}

const FieldDef *FieldLink::fieldDef() const {
    const int f = field();
    // Safe to index because f came from fieldIndex on this same cursor and is non-negative.
    return f >= 0 ? &cursor()->fields()[f] : nullptr;
}

QVariant FieldLink::value() const {
    const int f = field();
    return f >= 0 ? cursor()->value(f) : QVariant();
}

QString FieldLink::text() const {
    const int f = field();
    return f >= 0 ? cursor()->text(f) : QString();
}

bool FieldLink::editing() const {
    const Cursor *c = cursor();
    return c && c->isEditing();
}

}  // namespace dz
