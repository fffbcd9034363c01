// Times the callbook on dBase tables of 1,000 and 100,000 stations: opening it (reading the file
// and building the call-sign order, then showing the first records) and the window's search
// (whole call sign, letter case ignored), each against a plain scan of the same file with
// shapelib that reads every call sign and compares it, as a program without an index does.

#include "BenchCommon.h"
#include <shapefil.h>
#include <strings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "callbook/CallbookLookup.h"
#include "data/Cursor.h"
#include "data/TableDefs.h"

using namespace dz;

namespace {

void line(const char *figure, int records, double ours, double raw, double target) {
    dz::measure::ratioLine(figure, records, ours, raw, target, "ms", 34, "<= %.2fx");
}

qint64 callbookSink = 0;

double timed(const std::function<void()> &work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double middle(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians of `rounds` alternating runs, so both sides see the same load on the machine.
std::pair<double, double> alternate(int rounds, const std::function<void()> &ours, const std::function<void()> &raw) {
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(timed(ours));
        b.push_back(timed(raw));
    }
    return {middle(a), middle(b)};
}

// Made-up Polish call signs, each once, written in no particular order as a callbook grows.
QString callOf(int i) {
    static const char *const prefixes[] = {"SP", "SQ", "SO", "SN", "SR", "3Z", "HF"};
    QString suffix;
    for (int n = i / 70; suffix.size() < 3 || n > 0; n /= 26) suffix.prepend(QChar(u'A' + n % 26));
    return QString::fromLatin1(prefixes[i % 7]) + QString::number(i / 7 % 10) + suffix;
}

QString makeCallbook(const QString &dir, int records) {
    QDir(dir).mkpath(QStringLiteral("stacje"));
    const QString path = QDir(dir).filePath(QStringLiteral("stacje/sp.dbf"));
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/200");
    for (const FieldDef &f : tables::callbook().fields)
        DBFAddField(h, f.name.toLatin1().constData(), FTString, f.size, 0);
    std::vector<int> order(size_t(records), 0);
    for (int i = 0; i < records; ++i) order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int r = 0; r < records; ++r) {
        const int i = order[size_t(r)];
        DBFWriteStringAttribute(h, r, 0, callOf(i).toLatin1().constData());
        DBFWriteStringAttribute(
            h, r, 1, QStringLiteral("00-%1 Miasto, ul. Polna %2").arg(i % 1000).arg(i % 97).toLatin1().constData());
        DBFWriteStringAttribute(h, r, 2, "JAN");
        DBFWriteStringAttribute(h, r, 3, "KO02MF");
        DBFWriteStringAttribute(h, r, 4, "MZ");
    }
    DBFClose(h);
    QFile(QDir(dir).filePath(QStringLiteral("stacje/SP.MDX"))).open(QIODevice::WriteOnly);
    return path;
}

// The plain scan: open the file, read each record's call sign, compare ignoring case.
int plainScan(const QString &path, const QByteArray &key) {
    DBFHandle h = DBFOpen(QFile::encodeName(path).constData(), "rb");
    int found = -1;
    const int n = DBFGetRecordCount(h);
    for (int r = 0; r < n && found < 0; ++r)
        if (!DBFIsRecordDeleted(h, r) && strcasecmp(DBFReadStringAttribute(h, r, 0), key.constData()) == 0) found = r;
    DBFClose(h);
    return found;
}

void benchOne(const QString &dir, int records) {
    const QString path = makeCallbook(dir, records);
    const QByteArray missing = "SP0NONE";
    const int rounds = records > 10000 ? 15 : 200;

    auto [open, scan] = alternate(
        rounds,
        [&] {
            auto c = Cursor::open(path, &tables::callbook());
            for (int i = 0; i < 20 && !c->eof(); ++i, c->next()) callbookSink += c->text(0).size();
        },
        [&] { callbookSink += plainScan(path, missing); });
    line("callbook: open, first 20 records", records, open, scan, 3);

    auto c = Cursor::open(path, &tables::callbook());
    const QString wanted = callOf(records / 2).toLower();  // typed in small letters
    auto [found, scanFound] = alternate(
        rounds,
        [&] {
            c->first();
            callbookSink += callbook::search(*c, wanted, callbook::SearchBy::EnterKey).text.size();
        },
        [&] { callbookSink += plainScan(path, wanted.toLatin1()); });
    if (c->text(0) != wanted.toUpper()) std::fprintf(stderr, "callbook search missed %s\n", qPrintable(wanted));
    line("callbook: search, found", records, found, scanFound, 0.5);

    auto [miss, scanMiss] = alternate(
        rounds,
        [&] {
            callbookSink += callbook::search(*c, QString::fromLatin1(missing), callbook::SearchBy::Button).text.size();
        },
        [&] { callbookSink += plainScan(path, missing); });
    line("callbook: search, not found", records, miss, scanMiss, 0.5);
}

}  // namespace

// Called by the bench's main with its temporary folder.
void benchCallbook(const QString &dir, bool quick) {
    for (int n : quick ? std::vector<int>{1000} : std::vector<int>{1000, 100000})
        benchOne(QDir(dir).filePath(QStringLiteral("callbook%1").arg(n)), n);
    if (callbookSink == 42) std::puts("");
}
