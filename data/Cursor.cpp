/*
 * Keeps one current record (current_), which doubles as the edit buffer, and its position in a
 * View that is rebuilt after each write, removal, refresh, filter switch or change detected in the
 * file. Every move first calls checkBrowse, which runs the update hooks and then posts or drops a
 * pending edit. Most moves then call pollExternal to pick up a save made by another program.
 * positionAt copies the chosen row out of the view. write, cancel and remove return to Browse and
 * emit stateChanged before dataChanged and recordChanged.
 */
#include "data/Cursor.h"

#include "data/CursorView.h"
#include "data/DbfBackend.h"
#include "data/FieldConvert.h"
#include "data/SqliteBackend.h"
#include "data/TableDefs.h"
#include "data/TablePath.h"
#include "platform/Timing.h"

#include <QFileInfo>

namespace dz {

QVariant RecordRef::value(const QString &field) const {
    // QVector::value gives an invalid QVariant when the row holds fewer values than there are
    // fields.
    const int i = findField(fields_, field);
    if (i < 0) throw EngineError(msg::fieldNotFound(field));
    return row_.values.value(i);
}

QString RecordRef::text(const QString &field) const {
    const int i = findField(fields_, field);
    if (i < 0) throw EngineError(msg::fieldNotFound(field));
    return convert::toText(fields_[i], row_.values.value(i));
}

std::unique_ptr<Cursor> Cursor::open(const QString &name, const tables::TableDef *def, QObject *parent) {
    const QString path = resolveTablePath(name);
    // `written` is the name as given, with slashes, for messages and the backend. The extension is
    // compared in lower case, so "PARTS.DBF" opens as dBase.
    const QString written = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString ext = QFileInfo(path).suffix().toLower();
    std::unique_ptr<TableBackend> backend;
    if (ext == QLatin1String("db"))
        backend = openSqliteBackend(path, written, def);
    else if (ext == QLatin1String("dbf"))
        backend = openDbfBackend(path, written, def);
    else
        throw EngineError(msg::cannotOpen(written, QStringLiteral("unknown table type (.%1)").arg(ext)));
    return std::make_unique<Cursor>(std::move(backend), parent);
}

Cursor::Cursor(std::unique_ptr<TableBackend> backend, QObject *parent)
    : QObject(parent), backend_(std::move(backend)) {
    // The view must exist before positionAt reads from it. eof is true only when the view is
    // empty.
    rebuildView();
    positionAt(0, false);
    bof_ = true;
    eof_ = pos_ < 0;
}

Cursor::~Cursor() = default;

QString Cursor::fileName() const { return backend_->fileName(); }
const FieldList &Cursor::fields() const { return backend_->fields(); }
int Cursor::fieldIndex(const QString &name) const { return findField(fields(), name); }

int Cursor::requireField(const QString &name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw EngineError(msg::fieldNotFound(name));
    return i;
}

// While inserting there is a record even if the view is empty.
bool Cursor::isEmpty() const { return pos_ < 0 && state_ != State::Insert; }

// A view of 10 records shows 11 while a new one is being inserted.
qint64 Cursor::recordCount() const { return view_->count() + (state_ == State::Insert ? 1 : 0); }

qint64 Cursor::recNo() const { return state_ == State::Insert ? insertPos_ : pos_; }

QVariant Cursor::value(const QString &field) const { return value(requireField(field)); }
QVariant Cursor::value(int field) const { return current_.values.value(field); }
QString Cursor::text(const QString &field) const { return text(requireField(field)); }
QString Cursor::text(int field) const { return convert::toText(fields()[field], value(field)); }

void Cursor::setValue(const QString &field, const QVariant &value) { setValue(requireField(field), value); }

void Cursor::setValue(int field, const QVariant &value) {
    if (state_ == State::Browse) throw EngineError(msg::notEditing());
    const FieldDef &def = fields()[field];
    if (def.kind == FieldKind::AutoInc)
        throw EngineError(QStringLiteral("Field '%1' cannot be modified").arg(def.name));
    // toField may throw, and does so before modified_ is set, so a refused value leaves the record
    // as it was.
    current_.values[field] = convert::toField(def, value);
    modified_ = true;
    emit fieldChanged(field);
}

// Grid positions count the new record. With insertPos_ at 3, position 3 is the edit buffer and
// position 5 reads view row 4. While editing, the current position shows the unposted buffer.
QVariant Cursor::valueAt(qint64 position, int field) {
    if (state_ == State::Insert) {
        if (position == insertPos_) return current_.values.value(field);
        if (position > insertPos_) --position;
    } else if (position == pos_) {
        return current_.values.value(field);
    }
    const Row *row = view_->at(position);
    return row ? row->values.value(field) : QVariant();
}

QString Cursor::textAt(qint64 position, int field) { return convert::toText(fields()[field], valueAt(position, field)); }

void Cursor::addUpdateHook(const QObject *owner, std::function<void()> hook) {
    hooks_.emplace_back(owner, std::move(hook));
}

void Cursor::removeUpdateHooks(const QObject *owner) {
    // Removes every hook the owner registered, however many there are.
    std::erase_if(hooks_, [owner](const auto &h) { return h.first == owner; });
}

void Cursor::updateRecord() {
    if (state_ == State::Browse) return;
    const auto hooks = hooks_;  // a hook may unregister others
    for (const auto &h : hooks) h.second();
}

void Cursor::checkBrowse() {
    if (state_ == State::Browse) return;
    // The hooks run first so that typed text can set modified_. If a hook or the write throws, the
    // move that called this does not happen.
    updateRecord();
    if (modified_) write();
    else cancel();
}

// The key is taken before the rebuild so the record can be found at its new position. If it is
// gone, the old position is kept but clamped: at 9 with 5 records left, the cursor goes to 4. On a
// view that was empty, pos_ is -1, which clamps to the first record.
bool Cursor::pollExternal() {
    if (!backend_->changedElsewhere()) return false;
    const RecordKey key = current_.key;
    const bool hadRecord = pos_ >= 0;
    rebuildView();
    const qint64 found = hadRecord ? view_->positionOf(key) : -1;
    positionAt(found >= 0 ? found : std::min(pos_, view_->count() - 1), false);
    emit dataChanged();
    emit recordChanged();
    return true;
}

void Cursor::positionAt(qint64 pos, bool announce) {
    const qint64 n = view_->count();
    // A row the view cannot read gives a blank row with key 0 and position -1, the same as an
    // empty view.
    pos = n == 0 ? -1 : std::clamp<qint64>(pos, 0, n - 1);
    const Row *row = pos >= 0 ? view_->at(pos) : nullptr;
    if (row) {
        current_ = *row;
    } else {
        pos = -1;
        current_ = Row{0, QVector<QVariant>(fields().size())};
    }
    pos_ = pos;
    if (announce) emit recordChanged();
}

void Cursor::first() {
    checkBrowse();
    // The poll comes before positioning so that a count changed elsewhere is seen.
    pollExternal();
    positionAt(0);
    bof_ = true;
    eof_ = pos_ < 0;
}

void Cursor::last() {
    checkBrowse();
    pollExternal();
    positionAt(view_->count() - 1);
    eof_ = true;
    bof_ = pos_ < 0;
}

qint64 Cursor::moveBy(qint64 distance) {
    checkBrowse();
    if (distance == 0) return 0;
    // A move inside cached rows does not touch the file.
    if (!view_->isCached(pos_ + distance)) pollExternal();
    if (pos_ < 0) {
        bof_ = eof_ = true;
        return 0;
    }
    const qint64 from = pos_;
    const qint64 target = std::clamp<qint64>(pos_ + distance, 0, view_->count() - 1);
    if (target != from) positionAt(target);
    // bof and eof say whether the request went past an end, even though the move was clamped. From
    // 2, moveBy(-5) stops at 0, sets bof and returns -2. On the last record, next() returns 0 and
    // sets eof.
    bof_ = distance < 0 && from + distance < 0;
    eof_ = distance > 0 && from + distance >= view_->count();
    return pos_ - from;
}

void Cursor::next() { moveBy(1); }
void Cursor::prior() { moveBy(-1); }

void Cursor::moveTo(qint64 position) {
    // Clicking the record being edited or inserted leaves it being edited.
    if (state_ == State::Insert && position == insertPos_) return;
    if (state_ == State::Edit && position == pos_) return;
    // Grid positions after the new record are one past their view positions. This is worked out
    // while the state is still Insert, because checkBrowse ends it.
    const qint64 target = (state_ == State::Insert && position > insertPos_) ? position - 1 : position;
    checkBrowse();
    positionAt(target);
    bof_ = eof_ = false;
}

void Cursor::setState(State s) {
    // stateChanged is emitted only on a real change.
    if (state_ == s) return;
    state_ = s;
    emit stateChanged();
}

void Cursor::edit() {
    if (state_ != State::Browse) return;
    if (pos_ < 0) {
        insert();
        return;
    }
    // Edit the record as it is in the file now, not as it was when last read.
    auto fresh = backend_->read(current_.key);
    // If the read fails, the state stays Browse.
    if (!fresh) throw EngineError(msg::recordDeleted());
    const bool changed = fresh->values != current_.values;
    current_ = std::move(*fresh);
    before_ = current_;
    modified_ = false;
    setState(State::Edit);
    // recordChanged is emitted only when the re-read differs, so controls reload only what another
    // program changed.
    if (changed) emit recordChanged();
}

void Cursor::insert() {
    // A pending edit is posted or dropped before the new record starts.
    checkBrowse();
    // On an empty view the new record shows at position 0. before_ keeps the record current now,
    // so cancel can return to it.
    insertPos_ = std::max<qint64>(pos_, 0);
    before_ = current_;
    current_ = Row{0, QVector<QVariant>(fields().size())};
    modified_ = false;
    setState(State::Insert);
    emit dataChanged();
    emit recordChanged();
}

void Cursor::post() {
    if (state_ == State::Browse) throw EngineError(msg::notEditing());
    // A hook that throws leaves the record being edited and nothing written.
    updateRecord();
    write();
}

void Cursor::write() {
    timing::Stopwatch watch;
    const bool inserting = state_ == State::Insert;
    RecordKey key = current_.key;
    // If the backend refuses, nothing below runs and the cursor stays in edit or insert.
    if (inserting) key = backend_->insert(current_.values);
    else backend_->updateChanged(before_, current_.values);

    // This reads state_ before it is set to Browse, because the position depends on whether this
    // was an insert.
    const qint64 oldPos = state_ == State::Insert ? insertPos_ : pos_;
    modified_ = false;
    state_ = State::Browse;
    rebuildView();
    const qint64 found = view_->positionOf(key);
    // A record the filter now rejects is not found in the view, so the cursor stays near where it
    // was. stateChanged follows only once the position is settled.
    positionAt(found >= 0 ? found : oldPos, false);
    emit stateChanged();
    emit dataChanged();
    emit recordChanged();
    watch.report("post", QStringLiteral("table=%1 %2").arg(fileName(), inserting ? u"insert" : u"edit"));
}

void Cursor::cancel() {
    if (state_ == State::Browse) return;
    const bool inserting = state_ == State::Insert;
    current_ = before_;
    modified_ = false;
    state_ = State::Browse;
    // After an insert, the record current before it is read back from the view.
    if (inserting) positionAt(pos_, false);
    emit stateChanged();
    if (inserting) emit dataChanged();
    // A save by another program that a refused post ran into shows now. A file that cannot be
    // read just now is read again at the next move.
    bool reread = false;
    try {
        reread = pollExternal();
    } catch (const EngineError &) {
    }
    // A re-read has already emitted recordChanged, so it is not sent twice.
    if (!reread) emit recordChanged();
}

void Cursor::remove() {
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (pos_ < 0) throw EngineError(msg::emptyDataset());
    backend_->remove(current_.key);
    const qint64 oldPos = pos_;
    modified_ = false;
    state_ = State::Browse;
    rebuildView();
    // The next record moves up into the old position. If the last record was removed, the clamp
    // moves the cursor back one.
    positionAt(oldPos, false);
    emit stateChanged();
    emit dataChanged();
    emit recordChanged();
}

void Cursor::refresh() {
    checkBrowse();
    backend_->reload();
    backend_->changedElsewhere();  // the re-read covers whatever happened elsewhere
    const RecordKey key = current_.key;
    const qint64 oldPos = pos_;
    rebuildView();
    // The record is looked up by key only if there was one.
    const qint64 found = oldPos >= 0 ? view_->positionOf(key) : -1;
    positionAt(found >= 0 ? found : oldPos, false);
    emit dataChanged();
    emit recordChanged();
}

qint64 Cursor::tableCount() { return backend_->count(); }

bool Cursor::locate(const QString &field, const QVariant &value, bool ignoreCase) {
    timing::Stopwatch watch;
    checkBrowse();
    const int f = requireField(field);
    // The value is converted to the field's kind before matching, and a value the field cannot
    // hold throws here.
    const QVariant wanted = convert::toField(fields()[f], value);
    pollExternal();
    const auto found = view_->locate(f, wanted, ignoreCase);
    // When nothing is found, the cursor and bof/eof stay as they were.
    if (found) {
        positionAt(*found);
        bof_ = eof_ = false;
    }
    // The first one after open is where the engine learns where records lie.
    if (!std::exchange(located_, true))
        watch.report("first-locate", QStringLiteral("table=%1 field=%2 position=%3")
                                         .arg(fileName(), field)
                                         .arg(found ? *found : -1));
    return found.has_value();
}

// The filter takes effect only at the next rebuild, such as setFiltered.
void Cursor::setOnFilterRecord(FilterFn filter) { filter_ = std::move(filter); }

void Cursor::setFilterHint(std::optional<std::pair<QString, QVariant>> hint) { hint_ = std::move(hint); }

void Cursor::setFiltered(bool on) {
    checkBrowse();
    filtered_ = on;
    backend_->changedElsewhere();  // the view is read afresh below
    rebuildView();
    positionAt(0, false);
    bof_ = true;
    eof_ = pos_ < 0;
    emit dataChanged();
    emit recordChanged();
}

void Cursor::rebuildView() {
    // NaturalView is used unless a filter is both set and switched on.
    if (!filtered_ || !filter_) {
        view_ = std::make_unique<NaturalView>(*backend_);
        return;
    }
    std::optional<FilterHint> hint;
    if (hint_) {
        // If the hint names an unknown field, no hint is passed.
        const int f = fieldIndex(hint_->first);
        if (f >= 0) {
            // A value the field cannot hold, or none, pre-selects nothing: the filter sees every record.
            try {
                const QVariant v = convert::toField(fields()[f], hint_->second);
                if (!v.isNull()) hint = FilterHint{f, v};
            } catch (const EngineError &) {
            }
        }
    }
    const FieldList &fs = fields();
    const FilterFn &filter = filter_;
    // FilteredView runs the filter on each scanned record while it is being constructed, so the
    // references captured here are used only during that time.
    view_ = std::make_unique<FilteredView>(*backend_, hint, [&fs, &filter](const Row &row) {
        return filter(RecordRef(fs, row));
    });
}

}  // namespace dz
