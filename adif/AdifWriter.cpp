#include "adif/AdifWriter.h"

#include <QCoreApplication>
#include <QIODevice>

#include <string>

namespace dz::adif {

namespace {

constexpr char kAdifVersion[] = "3.1.4";
constexpr char kProgramId[] = "Dazudadu";

class Buffered : public RecordWriter {
public:
    explicit Buffered(QIODevice &dev) : dev_(dev) { buf_.reserve(kFlushAt + 4096); }

protected:
    void append(const char *p, qsizetype n) { buf_.append(p, size_t(n)); }
    void append(const QByteArray &b) { buf_.append(b.constData(), size_t(b.size())); }
    void append(const char *p) { buf_.append(p); }
    void appendNumber(qsizetype n) {
        char digits[24];
        int i = sizeof digits;
        do {
            digits[--i] = char('0' + n % 10);
            n /= 10;
        } while (n > 0);
        buf_.append(digits + i, sizeof digits - size_t(i));
    }
    void maybeFlush() {
        if (buf_.size() >= kFlushAt) flush();
    }
    void flush() {
        if (!buf_.empty() && dev_.write(buf_.data(), qint64(buf_.size())) != qint64(buf_.size()))
            throw Failure(QStringLiteral("Nie można zapisać pliku: %1").arg(dev_.errorString()));
        buf_.clear();  // keeps its capacity
    }
    static QByteArray version() { return QCoreApplication::applicationVersion().toUtf8(); }

    QIODevice &dev_;
    std::string buf_;
    static constexpr size_t kFlushAt = 1 << 18;
};

class AdiWriter : public Buffered {
public:
    using Buffered::Buffered;

    void header(const QDateTime &created) override {
        append("Dziennik stacji wyeksportowany przez Dazudadu\r\n");
        field("ADIF_VER", kAdifVersion);
        field("PROGRAMID", kProgramId);
        if (!version().isEmpty()) field("PROGRAMVERSION", version());
        field("CREATED_TIMESTAMP", created.toString(QStringLiteral("yyyyMMdd HHmmss")).toLatin1());
        append("<EOH>\r\n");
    }

    void write(const std::vector<Field> &fields) override {
        for (const Field &f : fields) field(f.name, f.value);
        append("<EOR>\r\n");
        maybeFlush();
    }

    void finish() override { flush(); }

private:
    void field(const QByteArray &name, const QByteArray &value) {
        append("<", 1);
        append(name);
        append(":", 1);
        appendNumber(value.size());  // ADI counts bytes
        append(">", 1);
        append(value);
        append(" ", 1);
    }
};

class AdxWriter : public Buffered {
public:
    using Buffered::Buffered;

    void header(const QDateTime &created) override {
        append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ADX>\r\n<HEADER>\r\n");
        element("ADIF_VER", kAdifVersion);
        element("PROGRAMID", kProgramId);
        if (!version().isEmpty()) element("PROGRAMVERSION", version());
        element("CREATED_TIMESTAMP", created.toString(QStringLiteral("yyyyMMdd HHmmss")).toLatin1());
        append("</HEADER>\r\n<RECORDS>\r\n");
    }

    void write(const std::vector<Field> &fields) override {
        append("<RECORD>");
        for (const Field &f : fields) {
            if (f.name.startsWith("APP_")) {
                // APP_<program>_<field> is an element of its own in ADX.
                const qsizetype sep = f.name.indexOf('_', 4);
                append("<APP PROGRAMID=\"");
                escaped(f.name.mid(4, sep - 4));
                append("\" FIELDNAME=\"");
                escaped(f.name.mid(sep + 1));
                append("\" TYPE=\"S\">");
                escaped(f.value);
                append("</APP>");
            } else {
                element(f.name, f.value);
            }
        }
        append("</RECORD>\r\n");
        maybeFlush();
    }

    void finish() override {
        append("</RECORDS>\r\n</ADX>\r\n");
        flush();
    }

private:
    void element(const QByteArray &name, const QByteArray &value) {
        append("<", 1);
        append(name);
        append(">", 1);
        escaped(value);
        append("</", 2);
        append(name);
        append(">", 1);
    }

    void escaped(const QByteArray &v) {
        qsizetype from = 0;
        for (qsizetype i = 0; i < v.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(v[i]);
            const char *entity = c == '&'   ? "&amp;"
                                 : c == '<' ? "&lt;"
                                 : c == '>' ? "&gt;"
                                 : c == '"' ? "&quot;"
                                            : nullptr;
            // XML 1.0 has no way to carry the other control characters, not even as references.
            const bool dropped = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
            if (!entity && !dropped) continue;
            append(v.constData() + from, i - from);
            if (entity) append(entity);
            from = i + 1;
        }
        append(v.constData() + from, v.size() - from);
    }
};

}  // namespace

std::unique_ptr<RecordWriter> makeWriter(QIODevice &device, bool adx) {
    if (adx) return std::make_unique<AdxWriter>(device);
    return std::make_unique<AdiWriter>(device);
}

}  // namespace dz::adif
