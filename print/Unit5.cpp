/*
 * Builds and previews the printed log. The form opens its own cursors on the log and station
 * tables and wraps them as report data sets. It then lays out a band report: a page header, a
 * title fed by the station record, a grey column-heading band, a detail band for the log records
 * and a page-number footer. Preview hands the finished report and the form's printer to the
 * preview runner.
 */
#include "print/Unit5.h"

#include <QPrinter>

#include "data/Cursor.h"
#include "data/TableDefs.h"
#include "report/BandReport.h"
#include "report/CursorDataSet.h"
#include "report/PreviewRunner.h"

TForm5 *Form5 = nullptr;

namespace {

using dz::report::Band;
using dz::report::Element;

QFont arial(double points, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

Element constant(const QString &text, QRectF box, const QFont &font, Qt::Alignment align, bool autoSize) {
    Element e;
    e.text = text;
    e.box = box;
    e.font = font;
    e.alignment = align;
    e.autoSize = autoSize;
    return e;
}

// A field is a constant with empty text whose kind becomes Field and whose field names the column
// it shows.
Element field(const QString &name, QRectF box, const QFont &font, Qt::Alignment align, bool autoSize) {
    Element e = constant(QString(), box, font, align, autoSize);
    e.kind = Element::Kind::Field;
    e.field = name;
    return e;
}

Band band(Band::Kind kind, double height, QColor color = Qt::white, bool topLine = false, bool bottomLine = false) {
    Band b;
    b.kind = kind;
    b.height = height;
    b.color = color;
    b.topLine = topLine;
    b.bottomLine = bottomLine;
    return b;
}

// One printed column: its heading's left edge, width, alignment and auto-size flag, and the value
// beneath it. The value shares the same left edge but has its own width, alignment and auto-size
// flag.
struct Column {
    const char *heading;
    double left, headingWidth;
    Qt::Alignment headingAlign;
    bool headingAuto;
    const char *field;
    double valueWidth;
    Qt::Alignment valueAlign;
    bool valueAuto;
};

// The printed log's columns; each heading begins with a blank of its own.
const Column kColumns[] = {
    {" Data", 0.3, 18.8, Qt::AlignHCenter, false, "Data", 18.8, Qt::AlignHCenter, false},
    {" Czas GMT", 20.6, 18.3, Qt::AlignHCenter, true, "Czas GMT", 13.8, Qt::AlignLeft, true},
    {" QRG MHz", 40.2, 17.5, Qt::AlignLeft, true, "QRG MHz", 13.0, Qt::AlignLeft, true},
    {" Znak_stacji", 58.7, 24.6, Qt::AlignHCenter, false, "Znak_stacji", 19.3, Qt::AlignHCenter, false},
    {" Raport nad", 84.7, 20.1, Qt::AlignLeft, true, "Raport nad", 14.6, Qt::AlignLeft, true},
    {" Typ emisji", 105.8, 18.8, Qt::AlignLeft, true, "Typ emisji", 13.0, Qt::AlignLeft, true},
    {" Uwagi", 125.9, 13.0, Qt::AlignLeft, false, "Uwagi", 13.0, Qt::AlignHCenter, false},
    {" Raport odb", 139.7, 20.1, Qt::AlignLeft, true, "Raport odb", 14.6, Qt::AlignLeft, true},
    {" Koniec QSO", 160.9, 22.0, Qt::AlignLeft, true, "Koniec QSO", 16.1, Qt::AlignLeft, true},
    {" Imie_operatora", 184.2, 27.8, Qt::AlignHCenter, false, "Imie_operatora", 25.1, Qt::AlignLeft, false},
    {" QTH", 212.7, 30.4, Qt::AlignHCenter, false, "QTH", 30.4, Qt::AlignHCenter, false},
    {" Nr QSO", 244.0, 14.0, Qt::AlignLeft, true, "Nr", 3.4, Qt::AlignLeft, true},
};

// The report runs over the log data set, while the title band reads its fields from the station
// data set through its own data pointer.
void layOut(dz::report::BandReport &r, dz::report::DataSet *log, dz::report::DataSet *station) {
    r.title = QStringLiteral("Podgląd wydruku dazudadua amatorskiej radiostacji");
    r.font = arial(8);
    r.data = log;

    Band header = band(Band::Kind::PageHeader, 10.6);
    header.elements.push_back(
        constant(QStringLiteral("Dazudadu"), {123.8, 0, 35.5, 14.8}, arial(24, true), Qt::AlignLeft, true));
    r.addBand(header);

    Band title = band(Band::Kind::Title, 19.8);
    title.data = station;
    const QFont big = arial(14, true);
    title.elements.push_back(
        constant(QStringLiteral("AMATORSKIEJ RADIOSTACJI"), {86.3, 1.6, 72.8, 6.4}, big, Qt::AlignLeft, true));
    title.elements.push_back(
        field(QStringLiteral("Amatorskiej radiostacji"), {160.1, 1.6, 56.4, 6.4}, big, Qt::AlignLeft, true));
    title.elements.push_back(field(QStringLiteral("Znak"), {131.8, 8.5, 12.2, 6.4}, big, Qt::AlignLeft, true));
    r.addBand(title);

    Band headings = band(Band::Kind::ColumnHeader, 6.4, QColor(0xC0, 0xC0, 0xC0), true, true);
    Band detail = band(Band::Kind::Detail, 4.2, Qt::white, false, true);
    const QFont headingFont = arial(10, true);
    // Each column adds a heading to the header band and a field to the detail band at the same
    // left edge, so headings and values line up. Both draw a rule on their left; the values use
    // the report's 8-point font and are opaque.
    for (const Column &c : kColumns) {
        Element h = constant(QString::fromUtf8(c.heading), {c.left, 0, c.headingWidth, 4.5}, headingFont,
                             c.headingAlign, c.headingAuto);
        h.leftRule = true;
        headings.elements.push_back(h);
        Element v =
            field(QString::fromUtf8(c.field), {c.left, 0, c.valueWidth, 4.0}, r.font, c.valueAlign, c.valueAuto);
        v.transparent = false;
        v.leftRule = true;
        detail.elements.push_back(v);
    }
    r.addBand(headings);
    r.addBand(detail);

    Band footer = band(Band::Kind::PageFooter, 6.4);
    Element page = constant(QStringLiteral("Strona "), {0, 0, 20, 4.0}, r.font, Qt::AlignRight, true);
    page.kind = Element::Kind::PageNumber;
    page.alignToBand = true;
    footer.elements.push_back(page);
    r.addBand(footer);
}

}  // namespace

TForm5::TForm5(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form5"));
    // Cursors come first because the data sets hold references to them, and the report comes last
    // because layOut needs both data set pointers.
    Table1 = dz::Cursor::open(QStringLiteral("dane\\dazudadu.db"), &dz::tables::log());
    Table2 = dz::Cursor::open(QStringLiteral("dane\\radiostacja.db"), &dz::tables::station());
    logData_ = std::make_unique<dz::report::CursorDataSet>(*Table1);
    stationData_ = std::make_unique<dz::report::CursorDataSet>(*Table2);
    QuickRep1 = std::make_unique<dz::report::BandReport>();
    layOut(*QuickRep1, logData_.get(), stationData_.get());
}

// Defaulted here, where QPrinter and the forward-declared report types are complete, so the
// unique_ptr members can be destroyed.
TForm5::~TForm5() = default;

// Reuses the report built once in the constructor, so every preview shares the same layout and
// cursors.
void TForm5::Preview(QWidget *owner) {
    dz::report::previewReport(*QuickRep1, printer_, owner);
}
