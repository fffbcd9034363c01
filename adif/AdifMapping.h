#pragma once

#include "adif/AdifRecord.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace dz::adif {

// The log's fields that the exchange fills, in this order (every field but the numbering).
enum Column {
    Data,
    CzasGMT,
    QrgMHz,
    ZnakStacji,
    CQ,
    TypEmisji,
    RaportNad,
    Uwagi,
    RaportOdb,
    KoniecQSO,
    ImieOperatora,
    QTH,
    QslOtrzymane,
    QslWyslane,
    Notatki,
    kColumns
};
const char *columnName(int column);

// One QSO in the log's stored form, as UTF-8: dates "YYYY-MM-DD", times "HH:MM:SS", flags "1"/"0".
// A null array is a field with no value.
using LogValues = std::array<QByteArray, kColumns>;

// The station's own call sign and locator: written into every exported QSO, and on import the
// fields that merely repeat them are not reported as left out.
struct Station {
    QByteArray call;
    QByteArray grid;
};

// What one ADIF record gives the log.
struct Mapped {
    LogValues values;
    QString refusal;                 // why the record cannot go into the log; empty when it can
    std::vector<QByteArray> cut;     // names of the log fields whose value was cut to the width
    std::vector<QByteArray> unused;  // ADIF fields that have no place in the log
    int band = -1;                   // index of the QSO's band, -1 when it has none
};

// `widths` are the log's text widths per column (0: no limit).
void toLog(const Record &in, const Station &station, const std::array<int, kColumns> &widths, Mapped &out);

// The ADIF fields of one logged QSO; `out` is reused. The fields may borrow the bytes of `in` and
// of buffers of this function: write them out before the next call.
void fromLog(const LogValues &in, const Station &station, std::vector<Field> &out);

// The band of a frequency as the log keeps it ("14,074", "145" or a value of its list), -1 if none.
int bandOf(const QByteArray &qrg);

// The text of a value as UTF-8; a value that is not UTF-8 is read as windows-1250, which older
// Polish programs wrote.
QByteArray asUtf8(const QByteArray &value);

}  // namespace dz::adif
