#pragma once

#include "data/EngineError.h"
#include "data/TableBackend.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace dz {

namespace tables { struct TableDef; }
class View;

// A record seen by a filter callback: read it by field name like the cursor's current record.
class RecordRef {
public:
    RecordRef(const FieldList &fields, const Row &row) : fields_(fields), row_(row) {}
    QVariant value(const QString &field) const;  // throws EngineError for an unknown field
    QString text(const QString &field) const;    // the value as the cursor's text() shows it
    bool isNull(const QString &field) const { return value(field).isNull(); }

private:
    const FieldList &fields_;
    const Row &row_;
};

// A cursor on one table: the current record, the browse / edit / insert states, the moves, the
// filter and the notifications that data-aware controls follow. Open picks the backend by the
// file's extension (".db" SQLite, ".dbf" dBase). Every refusal throws EngineError with the
// engine's message and leaves the cursor as it was.
class Cursor : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };
    using FilterFn = std::function<bool(const RecordRef &)>;

    // `name` is resolved below the working directory as resolveTablePath() does. With a
    // definition, the file must hold at least its fields; a dBase definition names its index.
    static std::unique_ptr<Cursor> open(const QString &name, const tables::TableDef *def = nullptr,
                                        QObject *parent = nullptr);
    explicit Cursor(std::unique_ptr<TableBackend> backend, QObject *parent = nullptr);
    ~Cursor() override;

    QString fileName() const;
    const FieldList &fields() const;
    int fieldIndex(const QString &name) const;    // letter case ignored; -1 when absent
    int requireField(const QString &name) const;  // throws "Field '%s' not found"

    State state() const { return state_; }
    bool isEditing() const { return state_ != State::Browse; }
    bool isEmpty() const;       // no current record: the view is empty and nothing is inserted
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    qint64 recordCount() const; // records in the view, plus the one being inserted
    qint64 tableCount();        // records in the table, whatever the filter
    qint64 recNo() const;       // position of the current record in the view, -1 when empty
    bool isModified() const { return modified_; }

    // The current record (the edit buffer while editing). Names are matched ignoring case.
    QVariant value(const QString &field) const;
    QVariant value(int field) const;
    QString text(const QString &field) const;
    QString text(int field) const;
    // Set needs edit or insert state; text and dates are converted to the field's kind, and text
    // longer than a String field is cut to its width. An empty text or a null value clears.
    void setValue(const QString &field, const QVariant &value);
    void setValue(int field, const QVariant &value);

    // For the grid: a record of the view by position, read through the same small cache.
    QVariant valueAt(qint64 position, int field);
    QString textAt(qint64 position, int field);

    // Moves first end a pending edit: a changed record is posted, an unchanged one dropped.
    void first();
    void last();
    void next();
    void prior();
    qint64 moveBy(qint64 distance);  // returns how far it moved
    void moveTo(qint64 position);

    void edit();    // in browse; on an empty view starts a new record; nothing while editing
    void insert();  // a new blank record at the current position
    void post();
    void cancel();
    void remove();  // in insert state drops the new record
    void refresh(); // re-read the file, staying on the current record where it still exists

    bool locate(const QString &field, const QVariant &value, bool ignoreCase);

    void setOnFilterRecord(FilterFn filter);
    // Optional: the field and value the filter tests for equality, so the engine can pre-select
    // by an index. Read when the filter is (re)applied.
    void setFilterHint(std::optional<std::pair<QString, QVariant>> hint);
    bool filtered() const { return filtered_; }
    // Switching, even to the same value, re-reads the view and makes its first record current.
    void setFiltered(bool on);

    // Data-aware controls hold typed text until the record is written: before a post, and before
    // a pending edit is ended by a move, every hook writes its control's text into the record.
    // A hook that throws stops the post with the record still being edited.
    void addUpdateHook(const QObject *owner, std::function<void()> hook);
    void removeUpdateHooks(const QObject *owner);
    void updateRecord();

signals:
    void recordChanged();        // another record is current, or its values were re-read
    void stateChanged();         // browse / edit / insert
    void fieldChanged(int field);  // a value of the current record was set
    void dataChanged();          // the view's records or their number changed

private:
    void checkBrowse();          // end a pending edit before a move
    void write();                // post the record as it stands, the hooks already run
    void ensureCurrent(const char *op) const;
    void syncFromView();         // reload the current row after the view changed
    void setState(State s);
    void rebuildView();
    void positionAt(qint64 pos, bool announce = true);
    bool pollExternal();  // true when the view was read afresh
    QVariant convert(int field, const QVariant &value) const;

    std::unique_ptr<TableBackend> backend_;
    std::unique_ptr<View> view_;
    State state_ = State::Browse;
    qint64 pos_ = -1;        // position in the view, -1 when the view is empty
    Row current_;            // the current record as read, or the edit buffer while editing
    Row before_;             // the record as it was when editing began
    bool modified_ = false;
    bool bof_ = true;
    bool eof_ = true;
    qint64 insertPos_ = -1;  // where the new record shows while inserting
    bool filtered_ = false;
    bool located_ = false;   // a Locate has run since open
    FilterFn filter_;
    std::optional<std::pair<QString, QVariant>> hint_;
    std::vector<std::pair<const QObject *, std::function<void()>>> hooks_;
};

}  // namespace dz
