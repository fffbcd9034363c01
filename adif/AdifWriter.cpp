/*
 * Turns records of fields into ADIF text on a QIODevice, as ADI tagged text or as ADX XML, chosen
 * by makeWriter. Both writers share Buffered, which gathers pieces in one heap buffer and writes
 * it out in large blocks, throwing Failure when the device takes fewer bytes than it was given.
 * The caller calls header once, write for each record, then finish. Only finish writes out the
 * last buffered bytes, and for ADX the closing tags too, so a writer dropped without it leaves the
 * output cut short.
 */
#include "adif/AdifWriter.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cstring>
#include <memory>

namespace dz::adif {

namespace {

constexpr char kAdifVersion[] = "3.1.4";
constexpr char kProgramId[] = "Dazudadu";

class Buffered : public RecordWriter {
public:
    explicit Buffered(QIODevice &dev) : dev_(dev), buf_(new char[kSize]) {}

protected:
    // Pieces go into one buffer by hand: a log is millions of small pieces, and a string's append
    // checks and grows for each of them.
    void append(const char *p, qsizetype n) {
        // When room runs out, the buffered bytes go out first and the piece then starts at the
        // buffer's front.
        if (used_ + size_t(n) > kSize) {
            flush();
            if (size_t(n) > kSize) return put(p, n);  // a value larger than the buffer goes as it is
        }
        std::memcpy(buf_.get() + used_, p, size_t(n));
        used_ += size_t(n);
    }
    void append(const QByteArray &b) { append(b.constData(), b.size()); }
    void append(const char *p) { append(p, qsizetype(std::strlen(p))); }
    void maybeFlush() {
        if (used_ >= kFlushAt) flush();
    }
    void flush() {
        put(buf_.get(), qsizetype(used_));
        used_ = 0;
    }
    // Empty when the application set no version; both headers then leave PROGRAMVERSION out.
    static QByteArray version() { return QCoreApplication::applicationVersion().toUtf8(); }

    QIODevice &dev_;

private:
    // Writes straight to the device; a short or failed write throws Failure with the device's
    // error text, so a full disk stops the export at that point.
    void put(const char *p, qsizetype n) {
        if (n > 0 && dev_.write(p, n) != n)
            throw Failure(QStringLiteral("Nie można zapisać pliku: %1").arg(dev_.errorString()));
    }
    // kFlushAt is 256 KiB and kSize is 64 KiB more. Since write flushes once a record ends past
    // kFlushAt, any record of up to 64 KiB fits without a flush in the middle of it.
    static constexpr size_t kFlushAt = 1 << 18, kSize = kFlushAt + (1 << 16);
    std::unique_ptr<char[]> buf_;
    size_t used_ = 0;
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
        // "<NAME:length>" is made on the stack and goes into the buffer in one piece.
        char tag[96];
        qsizetype n = 0;
        // 24 bytes of the tag are kept for the colon, the digits and the closing '>'. A longer
        // name goes to the buffer on its own, and the tag then holds only ':length>'.
        if (name.size() > qsizetype(sizeof tag) - 24) {
            append("<", 1);
            append(name);
        } else {
            tag[n++] = '<';
            std::memcpy(tag + n, name.constData(), size_t(name.size()));
            n += name.size();
        }
        tag[n++] = ':';
        char digits[24];
        int i = sizeof digits;
        // Digits are written right to left, and the first pass always runs, so an empty value
        // gives length 0. A 12-byte value leaves '1' and '2' in the last two slots.
        for (qsizetype v = value.size(); i == int(sizeof digits) || v > 0; v /= 10) digits[--i] = char('0' + v % 10);
        std::memcpy(tag + n, digits + i, sizeof digits - size_t(i));
        n += qsizetype(sizeof digits) - i;
        tag[n++] = '>';
        append(tag, n);  // ADI counts bytes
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
        // Plain bytes are not copied one by one: from marks the start of the current run, which is
        // appended whole when a byte needs replacing or dropping. For a<b the pieces are 'a',
        // '&lt;' and 'b'.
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
            // A dropped byte has no entity, so moving from past it is all it takes to skip it.
            from = i + 1;
        }
        append(v.constData() + from, v.size() - from);
    }
};

}  // namespace

// The caller owns the writer; the device must outlive it, because the writer keeps only a
// reference.
std::unique_ptr<RecordWriter> makeWriter(QIODevice &device, bool adx) {
    if (adx) return std::make_unique<AdxWriter>(device);
    return std::make_unique<AdiWriter>(device);
}

}  // namespace dz::adif
