#pragma once

#include "adif/AdifRecord.h"

#include <QDateTime>

class QIODevice;

namespace dz::adif {

// Writes records to a device as ADI or ADX, through a buffer; a device that refuses to write
// throws Failure.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    virtual void header(const QDateTime &createdUtc) = 0;
    virtual void write(const std::vector<Field> &fields) = 0;
    virtual void finish() = 0;  // closes the document and flushes the buffer
};

std::unique_ptr<RecordWriter> makeWriter(QIODevice &device, bool adx);

}  // namespace dz::adif
