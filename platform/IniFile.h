#pragma once

#include <QString>
#include <stdexcept>

namespace dz {

// Why a settings file could not be written; the text is what the operator reads.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString &path)
        : std::runtime_error(QStringLiteral("Unable to write to %1").arg(path).toStdString()) {}
};

// A Windows initialization file (sections in brackets, key=value lines), read and written the way
// the Windows profile functions do: section and key names compared without letter case, the
// first of two equal sections or keys wins, every other line kept as it was, a new key placed at
// the end of its section and a new section at the end of the file.
//
// QSettings is not used: it sorts sections and keys, drops comments and rewrites values in its
// own quoting, so a file kept by hand or by another program would not survive a write.
//
// Every call opens the file afresh and releases it before returning; nothing is held between
// calls, so another program may edit the file between two of them.
class IniFile {
public:
    explicit IniFile(const QString &path) : path_(path) {}
    const QString &path() const { return path_; }

    // The value with blanks around it removed (and one pair of enclosing quotes); `fallback` when
    // the file, the section or the key is missing. Never fails.
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // A signed decimal, or hexadecimal after "0x" or "$" (a minus sign may stand before either);
    // `fallback` when missing or not a 32-bit integer. Never fails.
    int readInteger(const QString &section, const QString &key, int fallback) const;

    // Throw IniWriteError when the file cannot be written; the file is then left as it was.
    void writeString(const QString &section, const QString &key, const QString &value) const;
    void writeInteger(const QString &section, const QString &key, int value) const;

    // The integer reading rule alone, for values already at hand.
    static bool parseInteger(const QString &text, int *out);

private:
    QString path_;
};

// Where the program keeps `name` (karta.ini): beside the executable as it always has, unless the
// program may not write there (installed for all users); then in the user's configuration folder.
// Reading and writing make the same choice.
QString programSettingsPath(const QString &name);
// Tests keep their settings files in a folder of their own; an empty folder restores the rule.
// Returns the folder set before.
QString setProgramSettingsFolder(const QString &folder);

}  // namespace dz
