#include "controls/TextBinding.h"

#include "controls/Guard.h"
#include "controls/WidthValidator.h"

#include <QLineEdit>
#include <QWidget>

namespace dz {

TextBinding::TextBinding(QWidget *control, Getter get, Setter set)
    : QObject(control), control_(control), get_(std::move(get)), set_(std::move(set)) {
    link_ = new FieldLink(this, [this] {
        hook();
        emit fieldBound();
        if (!writing_) load();
    });
}

TextBinding::~TextBinding() {
    if (hooked_) hooked_->removeUpdateHooks(this);
}

void TextBinding::hook() {
    Cursor *c = link_->cursor();
    if (c == hooked_) return;
    if (hooked_) hooked_->removeUpdateHooks(this);
    hooked_ = c;
    if (c) c->addUpdateHook(this, [this] { write(); });
}

void TextBinding::load() {
    // A capitals box shows the stored value in capitals from the start, so that the first key,
    // which stores the whole text as shown, changes nothing the operator has not seen.
    const QString text = upper_ ? link_->text().toUpper() : link_->text();
    loading_ = true;
    if (get_() != text) {
        set_(text);
        if (onLoaded) onLoaded();
    }
    loading_ = false;
    modified_ = false;
}

bool TextBinding::beginTyping() {
    DataSource *source = link_->dataSource();
    bool editing = false;
    guarded(control_, [&] { editing = link_->field() >= 0 && source && source->startTyping(); });
    return editing;
}

void TextBinding::typed(const QString &text) {
    if (loading_) return;
    const QString wanted = upper_ ? text.toUpper() : text;
    // Starting to edit may start a new record and clear the control: put the typing back after.
    if (!beginTyping()) {
        load();
        return;
    }
    if (get_() != wanted) {
        loading_ = true;
        set_(wanted);
        loading_ = false;
    }
    modified_ = true;
    const FieldDef *f = link_->fieldDef();
    if (f && (f->kind == FieldKind::String || f->kind == FieldKind::Memo)) guarded(control_, [this] { write(); });
}

void TextBinding::changed() {
    if (loading_) return;
    modified_ = true;
    const FieldDef *f = link_->fieldDef();
    if (link_->editing() && f && (f->kind == FieldKind::String || f->kind == FieldKind::Memo))
        guarded(control_, [this] { write(); });
}

void TextBinding::commit() {
    if (modified_ && link_->editing()) guarded(control_, [this] { write(); });
}

void TextBinding::limitToWidth(QLineEdit *edit) {
    auto *limit = new WidthValidator(edit);
    const auto fit = [this, limit] { limit->setWidth(width()); };
    connect(this, &TextBinding::fieldBound, limit, fit);
    fit();
    edit->setValidator(limit);
}

qsizetype TextBinding::width() const {
    const FieldDef *f = link_->fieldDef();
    return f && f->kind == FieldKind::String && f->size > 0 ? f->size : 0;
}

void TextBinding::write() {
    if (!modified_) return;
    const int f = link_->field();
    if (f < 0) return;
    Cursor *c = link_->cursor();
    // The write tells every control of the field, this one too; keep the text as typed.
    writing_ = true;
    try {
        c->setValue(f, get_());
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
}

}  // namespace dz
