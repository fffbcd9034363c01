#include "adif/AdifRecord.h"

#include <QIODevice>
#include <QSet>
#include <QXmlStreamReader>

#include <cstring>

namespace dz::adif {

const QByteArray *Record::find(const char *name) const {
    const QByteArray *found = nullptr;
    for (const Field &f : fields)
        if (f.name == name) found = &f.value;  // a repeated field: the last one counts
    return found;
}

bool isAdx(const QString &fileName) {
    return fileName.endsWith(QLatin1String(".adx"), Qt::CaseInsensitive);
}

namespace {

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A buffered byte source that knows its offset in the file; reading whole values through it keeps
// memory to one buffer and one record however large the file is.
class ByteStream {
public:
    explicit ByteStream(QIODevice &dev)
        : dev_(dev), buf_(kChunk, Qt::Uninitialized), size_(dev.isSequential() ? -1 : dev.size()) {}

    int peek() {
        if (pos_ == len_ && !fill()) return -1;
        return static_cast<unsigned char>(buf_[pos_]);
    }
    int get() {
        const int c = peek();
        if (c >= 0) ++pos_;
        return c;
    }
    qint64 offset() const { return base_ + pos_; }
    // The bytes buffered past the current one, for a look ahead that needs no copy.
    const char *window(int &avail) const {
        avail = len_ - pos_;
        return buf_.constData() + pos_;
    }
    void skip(int n) { pos_ += n; }  // n no more than window() gave

    // Skips to the next '<' or the end; true when the skipped bytes held more than blanks.
    bool skipText() {
        bool text = false;
        while (pos_ < len_ || fill()) {
            const char *from = buf_.constData() + pos_;
            const auto *lt = static_cast<const char *>(std::memchr(from, '<', size_t(len_ - pos_)));
            const int n = lt ? int(lt - from) : len_ - pos_;
            for (int i = 0; i < n && !text; ++i) text = !isSpace(static_cast<unsigned char>(from[i]));
            pos_ += n;
            if (lt) break;
        }
        return text;
    }
    // Bytes left in the file, where the device knows its size; -1 otherwise.
    // Asked once: the size of a file costs a system call.
    qint64 remaining() const { return size_ < 0 ? -1 : size_ - offset(); }

    // Exactly n bytes into `out`; false when the file ends first.
    bool read(qint64 n, QByteArray &out) {
        const qint64 left = remaining();
        if (left >= 0 && n > left) return false;
        out.resize(n);
        qint64 done = 0;
        while (done < n) {
            if (pos_ == len_ && !fill()) return false;
            const qint64 take = std::min<qint64>(n - done, len_ - pos_);
            std::memcpy(out.data() + done, buf_.constData() + pos_, size_t(take));
            pos_ += int(take);
            done += take;
        }
        return true;
    }

private:
    static constexpr int kChunk = 1 << 16;
    bool fill() {
        base_ += len_;
        pos_ = len_ = 0;
        const qint64 n = dev_.read(buf_.data(), kChunk);
        if (n < 0) throw FormatError(QStringLiteral("nie można czytać pliku: %1").arg(dev_.errorString()), {0, base_});
        len_ = int(n);
        return n > 0;
    }

    QIODevice &dev_;
    QByteArray buf_;
    int pos_ = 0, len_ = 0;
    qint64 base_ = 0;
    qint64 size_;
};

bool isNameChar(int c) {
    return c > ' ' && c < 127 && c != '<' && c != '>' && c != ':' && c != ',';
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

class AdiReader : public RecordReader {
public:
    explicit AdiReader(QIODevice &dev) : in_(dev) { textFirst_ = in_.peek() != '<'; }

    qint64 bytesRead() const override { return in_.offset(); }

    bool next(Record &r) override {
        r.fields.clear();
        r.at = {records_ + 1, in_.offset()};
        qint64 bytes = 0;
        for (;;) {
            const int c = in_.peek();
            if (c < 0) {
                if (!r.fields.empty()) return finish(r);  // a last record that lacks only its <EOR>
                if (!sawTag_ && sawText_)
                    throw FormatError(QStringLiteral("to nie jest plik ADIF (brak pól ADIF)"), {1, 0});
                return false;
            }
            if (c != '<') {
                if (in_.skipText()) sawText_ = true;
                continue;
            }
            const qint64 tagAt = in_.offset();
            const Tag t = readTag();
            if (t.kind == Tag::Cut)
                throw FormatError(QStringLiteral("plik urywa się wewnątrz znacznika"), {records_ + 1, tagAt});
            if (t.kind == Tag::Invalid) {
                // Free text before the header's end may hold anything, '<' included.
                if (textFirst_ && !headerDone_ && records_ == 0 && !sawTag_) continue;
                throw FormatError(QStringLiteral("bajty, które nie są znacznikiem ADIF"), {records_ + 1, tagAt});
            }
            if (t.kind == Tag::Marker) continue;
            sawTag_ = true;
            if (t.kind == Tag::Eoh) {
                if (records_ == 0) {  // what came so far was the header
                    r.fields.clear();
                    headerDone_ = true;
                }
                continue;
            }
            if (t.kind == Tag::Eor) {
                if (r.fields.empty()) continue;
                return finish(r);
            }
            if (r.fields.empty()) r.at.offset = tagAt;
            bytes += t.length + t.name.size() + qint64(sizeof(Field));  // a field costs its entry too
            if (t.length > kMaxRecordBytes || bytes > kMaxRecordBytes)
                throw FormatError(QStringLiteral("rekord jest za duży"), {records_ + 1, tagAt});
            r.fields.push_back({t.name, {}});
            if (!in_.read(t.length, r.fields.back().value))
                throw FormatError(
                    QStringLiteral("długość pola %1 sięga poza koniec pliku").arg(QString::fromLatin1(t.name)),
                    {records_ + 1, tagAt});
        }
    }

private:
    struct Tag {
        enum Kind { Field, Eor, Eoh, Marker, Invalid, Cut } kind = Invalid;
        QByteArray name;
        qint64 length = 0;
    };

    bool finish(Record &r) {
        r.at.record = ++records_;
        return true;
    }

    // Reads one tag after its '<'. An invalid tag stops before the byte that made it so, so that
    // a '<' there can begin the next tag.
    // The usual tag, whole in the buffer and well formed, read in one sweep; anything else is
    // left to readTag(), which knows where an odd one stops.
    bool quickTag(Tag &t) {
        int avail;
        const char *p = in_.window(avail);
        const char *end = static_cast<const char *>(std::memchr(p, '>', size_t(std::min(avail, 64))));
        if (!end) return false;
        char buf[64];
        int n = 0;
        const char *q = p;
        for (; q < end && isNameChar(static_cast<unsigned char>(*q)); ++q)
            buf[n++] = char(*q >= 'a' && *q <= 'z' ? *q - 32 : *q);
        if (n == 0 || q == end || *q != ':') return false;
        qint64 length = 0;
        int digits = 0;
        for (++q; q < end && isDigit(static_cast<unsigned char>(*q)); ++q, ++digits) length = length * 10 + (*q - '0');
        if (digits == 0 || digits > 12) return false;
        if (q < end) {
            if (*q != ':') return false;
            for (++q; q < end; ++q)
                if (!isNameChar(static_cast<unsigned char>(*q))) return false;
        }
        in_.skip(int(end - p) + 1);
        t = Tag{Tag::Field, intern(buf, n), length};
        return true;
    }

    Tag readTag() {
        Tag t;
        in_.get();  // '<'
        if (quickTag(t)) return t;
        char buf[256];
        int n = 0;
        int c;
        while (isNameChar(c = in_.peek())) {
            if (n == int(sizeof buf)) return t;
            buf[n++] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
            in_.get();
        }
        if (c < 0) return Tag{Tag::Cut, {}, 0};
        if (n == 0) return t;
        const QByteArray name = intern(buf, n);
        if (c == '>') {
            in_.get();
            // A bare tag of another name carries nothing; LoTW ends its files with <APP_LoTW_EOF>.
            t.kind = name == "EOR" ? Tag::Eor : name == "EOH" ? Tag::Eoh : Tag::Marker;
            return t;
        }
        if (c != ':') return t;
        in_.get();
        qint64 length = 0;
        int digits = 0;
        while (isDigit(c = in_.peek())) {
            if (++digits > 12) return t;
            length = length * 10 + (c - '0');
            in_.get();
        }
        if (c < 0) return Tag{Tag::Cut, {}, 0};
        if (digits == 0) return t;
        if (c == ':') {  // a data type indicator, which the mapping does not need
            in_.get();
            int letters = 0;
            while (isNameChar(c = in_.peek()) && letters < 16) {
                ++letters;
                in_.get();
            }
            if (c < 0) return Tag{Tag::Cut, {}, 0};
        }
        if (c != '>') return t;
        in_.get();
        return Tag{Tag::Field, name, length};
    }

    // Every record repeats the same few names: they are shared rather than allocated anew. The
    // set is bounded, so a file of endless made-up names cannot grow it.
    QByteArray intern(const char *p, int n) {
        const QByteArray probe = QByteArray::fromRawData(p, n);
        const auto it = names_.constFind(probe);
        if (it != names_.cend()) return *it;
        QByteArray name(p, n);
        if (names_.size() < 1024) names_.insert(name);
        return name;
    }

    ByteStream in_;
    QSet<QByteArray> names_;
    qint64 records_ = 0;
    bool textFirst_ = false;  // the file begins with a header's free text
    bool headerDone_ = false;
    bool sawTag_ = false;
    bool sawText_ = false;
};

class AdxReader : public RecordReader {
public:
    explicit AdxReader(QIODevice &dev) : dev_(dev), xml_(&dev) {}

    qint64 bytesRead() const override { return dev_.isSequential() ? 0 : dev_.pos(); }

    bool next(Record &r) override {
        r.fields.clear();
        qint64 bytes = 0;
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QString name = xml_.name().toString().toUpper();
                if (!inRecord_) {
                    if (name == QLatin1String("ADX") && depth_ == 0)
                        depth_ = 1;
                    else if (name == QLatin1String("RECORDS") && depth_ == 1)
                        depth_ = 2;
                    else if (name == QLatin1String("RECORD") && depth_ == 2) {
                        inRecord_ = true;
                        r.at = {records_ + 1, xml_.characterOffset()};
                    } else if (depth_ == 0) {
                        xml_.raiseError(QStringLiteral("to nie jest plik ADX"));
                    } else {
                        xml_.skipCurrentElement();  // the header and whatever else we do not read
                    }
                    continue;
                }
                const auto attrs = xml_.attributes();
                QString field = name;
                if (name == QLatin1String("APP"))
                    field = QStringLiteral("APP_%1_%2")
                                .arg(attrs.value(QLatin1String("PROGRAMID")).toString().toUpper(),
                                     attrs.value(QLatin1String("FIELDNAME")).toString().toUpper());
                else if (name == QLatin1String("USERDEF"))
                    field = attrs.value(QLatin1String("FIELDNAME")).toString().toUpper();
                const QByteArray value = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toUtf8();
                if (xml_.hasError()) break;
                bytes += value.size() + field.size() + qint64(sizeof(Field));
                if (bytes > kMaxRecordBytes)
                    xml_.raiseError(QStringLiteral("rekord jest za duży"));
                else
                    r.fields.push_back({field.toUtf8(), value});
            } else if (token == QXmlStreamReader::EndElement && inRecord_) {
                inRecord_ = false;
                r.at.record = ++records_;
                return true;
            }
        }
        if (xml_.hasError()) throw FormatError(xml_.errorString(), {records_ + 1, xml_.characterOffset()});
        if (depth_ == 0) throw FormatError(QStringLiteral("to nie jest plik ADX"), {1, 0});
        return false;
    }

private:
    QIODevice &dev_;
    QXmlStreamReader xml_;
    int depth_ = 0;  // 1 inside ADX, 2 inside RECORDS
    bool inRecord_ = false;
    qint64 records_ = 0;
};

}  // namespace

std::unique_ptr<RecordReader> makeReader(QIODevice &device, bool adx) {
    if (adx) return std::make_unique<AdxReader>(device);
    return std::make_unique<AdiReader>(device);
}

}  // namespace dz::adif
