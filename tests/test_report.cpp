// The printed log's pages: how many, what stands where, measured on pages drawn at ten dots to
// the millimetre.

#include "PrintoutFixture.h"
#include "report/PageSource.h"

namespace dz::test {
namespace {

using report::BandReport;

// So many records without a table behind them.
struct CountOnly : report::DataSet {
    // Number of records that count() reports; text() returns row + 1 in every column, so the data
    // needs no table behind it.
    qint64 n;
    explicit CountOnly(qint64 n) : n(n) {}
    qint64 count() override { return n; }
    QString text(qint64 row, const QString &) override { return QString::number(row + 1); }
};

TEST(ReportPages, CountFollowsTheRecordsThatFit) {
    TempTables tables;
    WorkingDir wd(tables.dir.path());
    // One form is reused for every case, so each produce() call must recount the pages from
    // whatever data the report points at.
    TForm5 form;
    // 34 rows under the title on the first page, 39 on every later one.
    const std::pair<qint64, int> cases[] = {{0, 1}, {1, 1}, {34, 1}, {35, 2}, {73, 2}, {74, 3}, {1000000, 25642}};
    // Worked cases: 35 records give 34 on page 1 and 1 on page 2; 74 records overflow 34 + 39 = 73
    // onto page 3; for 1000000, the 999966 records after page 1 fill 25640 pages of 39 with 6 left
    // over, giving 1 + 25641 = 25642 pages. Zero records still yield one page.
    for (const auto &[records, pages] : cases) {
        CountOnly data(records);
        form.QuickRep1->data = &data;
        form.QuickRep1->produce();
        EXPECT_EQ(form.QuickRep1->pageCount(), pages) << records << " records";
    }
    // Rows are counted from zero, so page 2 begins right after the 34 rows of page 1, and page 3
    // at 34 + 39 = 73.
    EXPECT_EQ(form.QuickRep1->firstRowOfPage(2), 34);
    EXPECT_EQ(form.QuickRep1->firstRowOfPage(3), 73);
}

// Ten dots per millimetre, so a position in mm times ten is a pixel.
QImage pageImage(BandReport &r, int page) {
    // 254 dots per inch divided by 25.4 mm per inch gives exactly ten dots per millimetre.
    return report::renderPage(r, page, 254);
}
bool dark(const QImage &img, double xMm, double yMm) {
    // The millimetre position is truncated to a whole pixel; any grey level below 100 counts as
    // ink.
    return qGray(img.pixel(int(xMm * 10), int(yMm * 10))) < 100;
}
bool grey(const QImage &img, double xMm, double yMm) {
    const QRgb c = img.pixel(int(xMm * 10), int(yMm * 10));
    // Each channel must lie within 8 of 0xC0, which is the fill the heading band is expected to
    // have.
    return qAbs(qRed(c) - 0xC0) < 8 && qAbs(qGreen(c) - 0xC0) < 8 && qAbs(qBlue(c) - 0xC0) < 8;
}

using ReportLayout = PrintoutFixture;

TEST_F(ReportLayout, BandsAndColumnRulesStandAtTheirMillimetres) {
    addQsos(74);
    auto form = produced();
    // 74 records are one more than the 73 that fit on two pages, so a third page exists.
    ASSERT_EQ(form->QuickRep1->pageCount(), 3);
    // Left edges of the column rules in mm, measured from the 15 mm left margin that the probes
    // below add.
    const double lefts[] = {0.3, 20.6, 40.2, 58.7, 84.7, 105.8, 125.9, 139.7, 160.9, 184.2, 212.7, 244.0};
    // The column headings start below the page header and the title on page 1, below the page
    // header alone on later pages.
    for (const auto &[page, headingTop] : {std::pair{1, 10 + 10.6 + 19.8}, std::pair{2, 10 + 10.6}}) {
        SCOPED_TRACE(page);
        const QImage img = pageImage(*form->QuickRep1, page);
        // Heading fill is checked just above the band (absent), inside it (present) and just past
        // its bottom line at 6.35 mm (absent again). On page 1 the band top is 10 + 10.6 + 19.8 =
        // 40.4 mm, on later pages 20.6 mm.
        EXPECT_FALSE(grey(img, 16.5, headingTop - 0.3));
        EXPECT_TRUE(grey(img, 16.5, headingTop + 5.5));
        EXPECT_TRUE(dark(img, 100, headingTop));         // the line along its top
        EXPECT_TRUE(dark(img, 100, headingTop + 6.35));  // and along its bottom
        EXPECT_FALSE(grey(img, 16.5, headingTop + 6.6));
        // Each record row is 4.2 mm tall; probing 0.05 mm above a row's bottom should hit its
        // ruled line, and 2.5 mm above it should hit blank space between rules. On page 2, for
        // example, row 1's line lies at 20.6 + 6.4 + 4.2 = 31.2 mm.
        const double firstRow = headingTop + 6.4;
        for (int row = 1; row <= 3; ++row) {
            EXPECT_TRUE(dark(img, 150, firstRow + row * 4.2 - 0.05)) << "row " << row;
            EXPECT_FALSE(dark(img, 150, firstRow + row * 4.2 - 2.5)) << "row " << row;
        }
        for (double left : lefts) {
            EXPECT_TRUE(dark(img, 15 + left + 0.05, firstRow + 1.0)) << "rule at " << left;
            EXPECT_TRUE(dark(img, 15 + left + 0.05, headingTop + 1.0)) << "heading rule at " << left;
        }
        // 15 + 267 = 282 mm is the table's right edge, where no closing rule is drawn.
        EXPECT_FALSE(dark(img, 15 + 267 + 0.2, firstRow + 1.0));  // no rule on the right
    }
}

TEST_F(ReportLayout, EmptyLogGivesOnePageWithHeaderTitleAndFooter) {
    auto form = produced();
    ASSERT_EQ(form->QuickRep1->pageCount(), 1);
    const auto page = recordPage(*form->QuickRep1, 1);
    EXPECT_TRUE(page->has(QStringLiteral("Dazudadu")));
    EXPECT_TRUE(page->has(QStringLiteral("AMATORSKIEJ RADIOSTACJI")));
    EXPECT_EQ(page->find(QStringLiteral("Nr QSO")).size(), 1u);
    // An empty station record leaves the fixed words alone in the title band.
    QStringList title;
    // The title band lies between the bottom of the page header (20.6 mm) and the top of the
    // headings on page 1 (40.4 mm).
    for (const DrawnText &t : page->texts)
        if (t.y > 20.6 && t.y < 40.4) title << t.text;
    EXPECT_EQ(title, QStringList{QStringLiteral("AMATORSKIEJ RADIOSTACJI")});
    const auto footer = page->find(QStringLiteral("Strona"));
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0].text, QStringLiteral("Strona 1"));
    // The footer text ends at the 282 mm right edge, within 0.2 mm, and sits in the last 6.4 mm
    // above 200 mm.
    EXPECT_NEAR(footer[0].x + footer[0].width, 15 + 267, 0.2);  // against the right edge
    EXPECT_GT(footer[0].y, 200 - 6.4);
    EXPECT_LT(footer[0].y, 200);
}

TEST_F(ReportLayout, LaterPagesHaveHeadingsButNoTitleAndEveryPageItsNumber) {
    setStation(QStringLiteral("KLUBOWEJ"), QStringLiteral("SP5KLB"));
    addQsos(74);
    auto form = produced();
    ASSERT_EQ(form->QuickRep1->pageCount(), 3);
    const auto first = recordPage(*form->QuickRep1, 1);
    EXPECT_TRUE(first->has(QStringLiteral("KLUBOWEJ")));
    EXPECT_TRUE(first->has(QStringLiteral("SP5KLB")));
    // Records are numbered from 1 in their QTH, so QTH 34 is the last record on page 1 and QTH 35
    // the first on page 2.
    EXPECT_TRUE(first->has(QStringLiteral("QTH 34")));
    EXPECT_FALSE(first->has(QStringLiteral("QTH 35")));
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        const auto page = recordPage(*form->QuickRep1, n);
        EXPECT_TRUE(page->has(QStringLiteral("Dazudadu")));
        EXPECT_EQ(page->find(QStringLiteral("Czas GMT")).size(), 1u);
        EXPECT_FALSE(page->has(QStringLiteral("AMATORSKIEJ RADIOSTACJI")));
        EXPECT_FALSE(page->has(QStringLiteral("SP5KLB")));
        EXPECT_EQ(page->find(QStringLiteral("Strona")).front().text, QStringLiteral("Strona %1").arg(n));
    }
    const auto second = recordPage(*form->QuickRep1, 2);
    EXPECT_TRUE(second->has(QStringLiteral("QTH 35")));
    EXPECT_TRUE(second->has(QStringLiteral("QTH 73")));
    // Page 3 holds only the 74th record.
    EXPECT_EQ(recordPage(*form->QuickRep1, 3)->find(QStringLiteral("QTH ")).size(), 1u);  // QTH 74 alone
}

TEST_F(ReportLayout, LongValueIsCutInsideItsBoxAndTheRowKeepsItsHeight) {
    const QString longText = QStringLiteral("Bardzo długa nazwa miejscowości, która nie mieści się w kolumnie");
    addQsos(2, [&](Cursor &log, int n) {
        // Only the first record gets the long value in both columns; the second keeps its normal
        // values and serves as a position reference.
        if (n != 1) return;
        log.setValue(QStringLiteral("QTH"), longText);
        log.setValue(QStringLiteral("Imie_operatora"), longText);
    });
    auto form = produced();
    const auto page = recordPage(*form->QuickRep1, 1);
    // Left and right edges of the two columns' boxes, in mm from the margin.
    const struct { double left, right; } boxes[] = {{212.7, 243.1}, {184.2, 209.3}};  // QTH, Imie_operatora
    const auto cut = page->find(QStringLiteral("Bardzo"));
    ASSERT_EQ(cut.size(), 2u);
    for (const auto &t : cut) {
        EXPECT_NE(t.text, longText);
        const auto box =
            std::find_if(std::begin(boxes), std::end(boxes), [&](auto b) { return qAbs(15 + b.left - t.x) < 2; });
        ASSERT_NE(box, std::end(boxes)) << t.x;
        EXPECT_LE(t.x + t.width, 15 + box->right + 0.05) << t.text.toStdString();
    }
    // The second record's text lies one 4.2 mm row below, so subtracting 4.2 gives the first row's
    // position; the cut text sitting there shows it was shortened rather than wrapped onto more
    // lines.
    const double firstRow = page->find(QStringLiteral("QTH 2")).front().y - 4.2;
    EXPECT_NEAR(cut.front().y, firstRow, 0.05);
}

// Auto-sized boxes take their text's width, but a long value stops where the next column begins.
struct LongValues : report::DataSet {
    // A single record whose every column holds the same over-wide string.
    qint64 count() override { return 1; }
    QString text(qint64, const QString &) override { return QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"); }
};

TEST_F(ReportLayout, NoValueRunsIntoTheNextColumn) {
    auto form = produced();
    LongValues data;
    form->QuickRep1->data = &data;
    form->QuickRep1->produce();
    // The table's right edge at 267 is added as the last entry, so the final column also has a
    // limit.
    const double lefts[] = {0.3, 20.6, 40.2, 58.7, 84.7, 105.8, 125.9, 139.7, 160.9, 184.2, 212.7, 244.0, 267.0};
    const auto values = recordPage(*form->QuickRep1, 1)->find(QStringLiteral("WWW"));
    ASSERT_EQ(values.size(), 12u);
    for (const DrawnText &t : values) {
        const double x = t.x - 15;
        // The next column's left edge is the first entry above x; the 0.01 mm slack keeps a value
        // starting right on its own rule from being measured against that same rule.
        const double *next = std::upper_bound(std::begin(lefts), std::end(lefts), x + 0.01);
        ASSERT_NE(next, std::end(lefts));
        EXPECT_LE(x + t.width, *next + 0.05) << "value at " << x;
    }
}

}  // namespace
}  // namespace dz::test
