#pragma once

#include <QString>

#include <exception>

namespace dz {

// Every refusal of the table engine: the message is what the operator reads in the error box.
class EngineError : public std::exception {
public:
    explicit EngineError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The engine's own wording, shared by both backends and the cursor.
namespace msg {
inline QString emptyDataset() { return QStringLiteral("Cannot perform this operation on an empty dataset"); }
inline QString notEditing() { return QStringLiteral("Dataset not in edit or insert mode"); }
inline QString fieldNotFound(const QString &f) { return QStringLiteral("Field '%1' not found").arg(f); }
inline QString keyViolation() { return QStringLiteral("Key violation."); }
inline QString recordDeleted() { return QStringLiteral("Record/Key deleted."); }
inline QString changedByOther() {
    return QStringLiteral("Couldn't perform the edit because another user changed the record.");
}
inline QString invalidDate(const QString &t) { return QStringLiteral("'%1' is not a valid date").arg(t); }
inline QString invalidTime(const QString &t) { return QStringLiteral("'%1' is not a valid time").arg(t); }
inline QString invalidDateTime(const QString &t) { return QStringLiteral("'%1' is not a valid date and time").arg(t); }
inline QString invalidInteger(const QString &t) { return QStringLiteral("'%1' is not a valid integer value").arg(t); }
inline QString invalidFloat(const QString &t) { return QStringLiteral("'%1' is not a valid floating point value").arg(t); }
inline QString invalidBoolean(const QString &t) { return QStringLiteral("'%1' is not a valid boolean value").arg(t); }
// Open failures name the file and say what is wrong with it.
inline QString cannotOpen(const QString &file, const QString &why) {
    return QStringLiteral("Cannot open table '%1': %2").arg(file, why);
}
// Refused reads and writes name the file too.
inline QString cannotRead(const QString &file, const QString &why) {
    return QStringLiteral("Cannot read table '%1': %2").arg(file, why);
}
inline QString cannotWrite(const QString &file, const QString &why) {
    return QStringLiteral("Cannot write to table '%1': %2").arg(file, why);
}
}  // namespace msg

}  // namespace dz
