// Times the log printout on logs of 1,000 and 1,000,000 records against plain SQLite on the same
// file, and measures the preview's memory and the PDF output.
//   dazudadu_bench --printout [--quick] [--full-pdf]
// --quick: the 1,000-record log only; --full-pdf: write every page of the million-record log to
// PDF (some minutes) instead of its first 1,000 pages.

#include "BenchCommon.h"
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "print/Unit5.h"
#include "report/BandReport.h"
#include "report/PageSource.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "tools/Setup.h"

namespace {

using dz::measure::median;
using dz::measure::millis;
using dz::measure::peakKb;

void print(const char *figure, qint64 records, double ours, double raw, double target, const char *unit = "ms") {
    dz::measure::ratioLine(figure, records, ours, raw, target, unit, 38);
}

constexpr double kPreviewDpi = 96;  // a page as the preview shows it at 100 %
qint64 sink = 0;

// The raw side: what a program reading the file itself needs for a first page: the number of
// records and the first 50 of them, every value read.
// The QSO is written through a connection of its own, so that the raw reader, like the report's
// cursor, finds its page cache stale afterwards.
struct Raw {
    sqlite3 *db = nullptr, *writer = nullptr;
    sqlite3_stmt *count = nullptr, *first = nullptr;
    explicit Raw(const QString &file) {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_open_v2(QFile::encodeName(file).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(db, "SELECT count(*) FROM dazudadu", -1, &count, nullptr);
        sqlite3_prepare_v2(db, "SELECT rowid, * FROM dazudadu ORDER BY rowid LIMIT 50", -1, &first, nullptr);
    }
    ~Raw() {
        sqlite3_finalize(count);
        sqlite3_finalize(first);
        sqlite3_close(db);
        sqlite3_close(writer);
    }
    // As if the operator had just logged a QSO: every reader's cached rows go stale.
    void touch() {
        char *err = nullptr;
        if (sqlite3_exec(writer, "UPDATE dazudadu SET \"Uwagi\" = coalesce(\"Uwagi\", '') || 'x' WHERE rowid = 1", nullptr,
                         nullptr, &err))
            std::fprintf(stderr, "touch: %s\n", err);
        sqlite3_free(err);
    }
    void firstPage() {
        if (sqlite3_step(count) == SQLITE_ROW) sink += sqlite3_column_int64(count, 0);
        sqlite3_reset(count);
        while (sqlite3_step(first) == SQLITE_ROW)
            for (int c = 0, n = sqlite3_column_count(first); c < n; ++c)
                if (sqlite3_column_type(first, c) == SQLITE_TEXT)
                    sink += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(first, c))).size();
        sqlite3_reset(first);
    }
};

// The program's tables in `dir`, the log holding `records` made-up QSOs written by --make.
void makeTables(const QString &dir, int records) {
    dz::setup::createTables(dir, false);
    const QString log = QDir(dir).filePath(QStringLiteral("dane/dazudadu.db"));
    QFile::remove(log);
    QProcess make;
    make.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--make"), log, QString::number(records)});
    make.waitForFinished(-1);
}

// Reading a page's records the way drawing it does, without the drawing.
void readPage(dz::report::BandReport &r, int page) {
    const qint64 from = r.firstRowOfPage(page);
    const qint64 to = std::min(r.recordCount(), from + r.rowsOnPage(page));
    static const QString fields[] = {"Data",  "Czas GMT",   "QRG MHz",    "Znak_stacji",    "Raport nad", "Typ emisji",
                                     "Uwagi", "Raport odb", "Koniec QSO", "Imie_operatora", "QTH",        "Nr"};
    for (qint64 row = from; row < to; ++row)
        for (const QString &f : fields) sink += r.data->text(row, f).size();
}

void benchLog(const QString &dir, int records, bool fullPdf) {
    QDir::setCurrent(dir);
    TForm5 form;  // opened at start-up, so not timed
    dz::report::BandReport &r = *form.QuickRep1;
    Raw raw(QDir(dir).filePath(QStringLiteral("dane/dazudadu.db")));
    const int rounds = records > 100000 ? 7 : 30;

    // The first page after producing, each time just after a QSO was written elsewhere (so
    // nothing read before counts): page count and its records, then the same with the drawing.
    std::vector<double> data, drawn, paint, rawFirst, last, middle, first;
    for (int i = 0; i < rounds; ++i) {
        raw.touch();
        data.push_back(millis([&] {
            r.produce();
            readPage(r, 1);
        }));
        raw.touch();
        rawFirst.push_back(millis([&] { raw.firstPage(); }));
        raw.touch();
        drawn.push_back(millis([&] {
            r.produce();
            sink += dz::report::renderPage(r, 1, kPreviewDpi).width();
        }));
        paint.push_back(millis([&] { sink += dz::report::renderPage(r, 1, kPreviewDpi).width(); }));
        raw.touch();
        r.produce();
        first.push_back(millis([&] { sink += dz::report::renderPage(r, 1, kPreviewDpi).width(); }));
        raw.touch();
        r.produce();
        last.push_back(millis([&] { sink += dz::report::renderPage(r, r.pageCount(), kPreviewDpi).width(); }));
        raw.touch();
        r.produce();
        middle.push_back(millis([&] { sink += dz::report::renderPage(r, r.pageCount() / 2, kPreviewDpi).width(); }));
    }
    std::printf("(%d records: %d pages)\n", records, r.pageCount());
    print("first page's records, count included", records, median(data), median(rawFirst), 3);
    print("first page drawn, count included", records, median(drawn), median(rawFirst), 0);
    std::printf("  (of which drawing a page whose records are read: %.3f ms)\n", median(paint));
    print("last page vs first, after producing", records, median(last), median(first), 2);
    print("middle page vs first, after producing", records, median(middle), median(first), 0);

    // PDF of the whole report (of its first 1,000 pages on the large log unless asked).
    r.produce();
    const int pages = fullPdf ? r.pageCount() : std::min(r.pageCount(), 1000);
    const QString pdf = QDir(dir).filePath(QStringLiteral("wydruk.pdf"));
    const double ms = millis([&] { dz::report::savePdf(r, pdf, 1, pages); });
    std::printf("%-38s %9d %11.1f pages/s  (%d pages in %.1f s, %.1f MB)\n", "PDF output", records, pages / (ms / 1000),
                pages, ms / 1000, QFileInfo(pdf).size() / 1048576.0);
    QFile::remove(pdf);
}

// In a child process: the preview open on the log, paged to its end and back.
int memoryChild(const QString &dir) {
    QDir::setCurrent(dir);
    TForm5 form;
    form.QuickRep1->produce();
    std::unique_ptr<QPrinter> printer;
    dz::report::ReportPreview preview(*form.QuickRep1, printer);
    preview.resize(1280, 900);
    preview.show();
    QApplication::processEvents();
    const int n = preview.pageCount();
    for (int page : {2, 3, n / 2, n / 2 + 1, n - 1, n, 1}) preview.showPage(page);
    preview.setZoom(dz::report::ReportPreview::Zoom::Actual);
    preview.showPage(n);
    std::printf("%lld\n", peakKb());
    return 0;
}

double childPeakMb(const QString &dir) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--printout-memory"), dir});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLongLong() / 1024.0;
}

}  // namespace

int printoutBench(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--printout-memory") return memoryChild(args[2]);

    QTemporaryDir tmp;
    std::vector<int> sizes{1000};
    if (!args.contains(QStringLiteral("--quick"))) sizes.push_back(1000000);
    std::printf("%-38s %9s %14s %14s %9s  %-8s\n", "figure", "records", "ours", "raw SQLite", "ratio", "target");
    std::vector<double> peaks;
    for (int n : sizes) {
        const QString dir = QDir(tmp.path()).filePath(QString::number(n));
        QDir().mkpath(dir);
        const double made = millis([&] { makeTables(dir, n); });
        std::printf("(a log of %d records written in %.0f ms)\n", n, made);
        benchLog(dir, n, args.contains(QStringLiteral("--full-pdf")));
        peaks.push_back(childPeakMb(dir));
    }
    for (size_t i = 0; i < sizes.size(); ++i)
        std::printf("%-38s %9d %11.1f MB\n", "peak memory (VmHWM), preview open", sizes[i], peaks[i]);
    if (peaks.size() == 2)
        std::printf("%-38s %9s %11.1f MB %14s %9s  %-8s %s\n", "  million vs thousand", "", peaks[1] - peaks[0], "", "",
                    "< 30 MB", peaks[1] - peaks[0] < 30 ? "ok" : "MISSED");
    return sink == 42;
}
