#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace dz::adif {

// One field as read: the name in capitals, the value as the file's bytes (UTF-8).
struct Field {
    QByteArray name;
    QByteArray value;
};

// Where a record or a fault lies: its number among the file's records (from 1) and the byte at
// which it begins.
struct Position {
    qint64 record = 0;
    qint64 offset = 0;
};

struct Record {
    std::vector<Field> fields;
    Position at;
    // The value of the named field (name in capitals), or nullptr when the record lacks it.
    const QByteArray *find(const char *name) const;
};

// The file is damaged as a file: nothing of it may be trusted. `position` says where.
class FormatError : public std::runtime_error {
public:
    FormatError(const QString &why, Position at) : std::runtime_error(why.toStdString()), why_(why), at_(at) {}
    const QString &why() const { return why_; }
    Position position() const { return at_; }

private:
    QString why_;
    Position at_;
};

// An import or export that could not be done; the message is what the operator reads.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// Reads the records of an ADIF file one at a time from a device, never holding more than one
// record; the header is read and dropped. Throws FormatError.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    // The next record into `r`; false at the end of the file.
    virtual bool next(Record &r) = 0;
    // Bytes of the device consumed so far, for progress.
    virtual qint64 bytesRead() const = 0;
};

// ADX (XML) when the file name ends in ".adx", ADI otherwise.
bool isAdx(const QString &fileName);
std::unique_ptr<RecordReader> makeReader(QIODevice &device, bool adx);

// A record larger than this is refused as damage: it bounds what one record may allocate.
constexpr qint64 kMaxRecordBytes = 16 * 1024 * 1024;

}  // namespace dz::adif
