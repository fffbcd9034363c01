#pragma once

#include <QImage>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace dz::demo {

// A small made-up data set for trying the program out. Every value is fictional and the same on
// every run. Rows follow the field order of the table definitions; an invalid QVariant is NULL,
// dates are QDate, times QTime, flags bool, pictures QByteArray in their stored form.

QVector<QVariantList> logRows();        // tables::log(), about sixty QSOs; Nr left NULL
QVariantList stationRow();              // tables::station(), one record
QVector<QStringList> callbookRows();    // tables::callbook(), a few hundred stations

// The operator's picture kept in the station record.
QImage stationPhoto();
// A soft landscape behind the first card design, light enough for black text.
QImage cardBackground();

}  // namespace dz::demo
