#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

#include "data/SqliteStatement.h"

namespace dz {

class Cursor;

// What the log knows of a call sign: how many QSOs (other than the one being entered), the last of
// them, and whether one was on the same day and band, a likely duplicate.
struct WorkedAnswer {
    QString call;
    qint64 count = 0;
    QDate lastDate;
    QString lastBand, lastMode;
    bool duplicate = false;
};

// Answers through the log's call-sign index on a read-only connection of its own, so a look-up
// never waits for the main window's cursor nor disturbs its place.
class WorkedBefore {
public:
    explicit WorkedBefore(const QString &logPath);

    // `except` is the record being edited (its own entry is not an earlier QSO); `date` and `qrg`
    // are that record's, for the duplicate test. Letter case of `call` is ignored. Nothing when
    // the log cannot be read just now (locked by a writer).
    std::optional<WorkedAnswer> lookUp(const QString &call, std::optional<qint64> except, const QDate &date,
                                       const QString &qrg);

    // The band a frequency lies in, named as the log's frequency list names it ("14,074" -> "14",
    // "145,500" -> "145"); a value in no band stays as typed.
    static QString band(const QString &qrg);
    // "3 QSO, ostatnie 2024-03-02, 14 MHz, CW" or "Nowy znak".
    static QString describe(const WorkedAnswer &a);

private:
    bool prepare();

    QString path_;
    sqlite::Connection conn_;
    sqlite::Stmt byCall_{
        "SELECT \"Nr\", \"Data\", \"Czas GMT\", \"QRG MHz\", \"Typ emisji\" FROM dazudadu "
        "WHERE \"Znak_stacji\" = ?1 COLLATE NOCASE"};
};

// The callbook's first name and locator for a call sign, through a cursor of its own on the
// callbook, so the callbook window keeps its record.
class CallbookHint {
public:
    explicit CallbookHint(const QString &callbookPath);
    ~CallbookHint();

    struct Entry {
        QString call, name, locator;
    };
    std::optional<Entry> find(const QString &call);

private:
    QString path_;
    std::unique_ptr<Cursor> cursor_;
    bool failed_ = false;
};

}  // namespace dz
