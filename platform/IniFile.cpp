/*
 * Reads and edits Windows-style initialization files line by line, so every untouched line keeps
 * its bytes. Each call reads the whole file through readLines. It finds the first matching section
 * with findSection and the first matching key inside it with findKey. A write changes or inserts
 * one line, and writeLines then saves the whole list with the file's own line end. readInteger
 * applies parseInteger to readString's text. programSettingsPath chooses the settings folder, and
 * setProgramSettingsFolder can override that choice for the whole process.
 */
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>
#include <utility>

namespace dz {

namespace {

// Empty means no override.
QString settingsFolderOverride;

// The file as lines without their line ends, and the line end it uses.
struct Lines {
    QList<QByteArray> lines;
    QByteArray eol = "\r\n";  // a new file follows the format's home system
};

Lines readLines(const QString &path) {
    Lines out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray all = f.readAll();
    if (all.isEmpty()) return out;
    // Any CRLF makes the file count as CRLF, even in mixed files. LF is used only when there is no
    // CRLF but at least one LF; otherwise the default stays.
    if (!all.contains("\r\n") && all.contains('\n')) out.eol = "\n";
    out.lines = all.split('\n');
    // "a=1\r\nb=2\r\n" splits into "a=1\r", "b=2\r" and "". The empty last item is dropped and
    // each \r is chopped, leaving a=1 and b=2.
    if (out.lines.last().isEmpty()) out.lines.removeLast();  // the final line end
    for (QByteArray &l : out.lines)
        if (l.endsWith('\r')) l.chop(1);
    return out;
}

std::optional<QString> sectionOf(const QByteArray &line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return std::nullopt;
    const int end = t.indexOf(']');
    // The length end - 1 counts only the characters between the brackets, so "[ Main ]" gives
    // "Main". With no closing bracket, the rest of the line is the name.
    return QString::fromUtf8(t.mid(1, end < 0 ? -1 : end - 1)).trimmed();
}

std::optional<QString> keyOf(const QByteArray &line) {
    const QByteArray t = line.trimmed();
    if (t.startsWith(';')) return std::nullopt;  // a comment
    const int eq = t.indexOf('=');
    // eq <= 0 covers a line with no '=' and a line that starts with '='; neither has a key.
    if (eq <= 0) return std::nullopt;
    return QString::fromUtf8(t.left(eq)).trimmed();
}

bool same(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// [first, end) lines of the first section named `section` (after its header); first = -1 when absent.
std::pair<int, int> findSection(const QList<QByteArray> &lines, const QString &section) {
    int first = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const auto s = sectionOf(lines[i]);
        if (!s) continue;
        // The next header of any name ends the matched section, so later sections with the same
        // name are never read.
        if (first >= 0) return {first, i};
        if (same(*s, section)) first = i + 1;
    }
    return {first, int(lines.size())};
}

int findKey(const QList<QByteArray> &lines, std::pair<int, int> range, const QString &key) {
    for (int i = range.first; i < range.second; ++i) {
        const auto k = keyOf(lines[i]);
        if (k && same(*k, key)) return i;
    }
    return -1;
}

void writeLines(const QString &path, const Lines &file) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(path);
    // A path that exists but is a folder, or is read-only, fails before anything is written.
    if (info.exists() && (!info.isFile() || !info.isWritable())) throw IniWriteError(shown);
    // Written beside and then renamed, so a full disc or a crash never leaves half a file.
    QSaveFile out(path);
    // When no temporary file can be made beside the target, QSaveFile writes straight into the
    // file instead.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly)) throw IniWriteError(shown);
    for (const QByteArray &l : file.lines) {
        out.write(l);
        // Every line ends with the file's line end, the last line included.
        out.write(file.eol);
    }
    if (!out.commit()) throw IniWriteError(shown);
}

}  // namespace

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const {
    const Lines file = readLines(path_);
    const auto range = findSection(file.lines, section);
    if (range.first < 0) return fallback;
    const int at = findKey(file.lines, range, key);
    if (at < 0) return fallback;
    const QByteArray &line = file.lines[at];
    // The value is everything after the first '=', so "a=b=c" reads as "b=c".
    QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
    // Only a matching pair is removed: 'x' gives x, while 'x" stays as it is.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool IniFile::parseInteger(const QString &text, int *out) {
    QStringView t = QStringView(text).trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    // A sign or prefix with no digits after it, such as "-" or "0x", is rejected.
    if (t.isEmpty()) return false;
    quint64 v = 0;
    for (QChar c : t) {
        // The check for codes below 128 rejects digits of other scripts, which isDigit accepts.
        // Letters count as digits only in hexadecimal.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0) return false;
        v = v * base + digit;
        // v is checked after each digit, so it stays within 32 bits and the next multiplication
        // cannot overflow 64 bits.
        if (v > 0xFFFFFFFFull) return false;
    }
    // "-2147483648" passes because a negative value may reach 0x80000000, while "2147483648" is
    // rejected.
    if (base == 10) {
        // Decimals must fit a signed 32-bit value; hexadecimals name its 32 bits, as colours do.
        if (v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
        *out = negative ? int(-qint64(v)) : int(v);
    } else {
        // The 32 bits are taken as signed: "$FFFFFFFF" gives -1, and "-$1" also gives -1 through
        // unsigned wraparound.
        const auto bits = qint32(quint32(v));
        *out = negative ? int(quint32(0) - quint32(bits)) : bits;
    }
    return true;
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const {
    int value = 0;
    // A missing key gives an empty text, which parseInteger rejects, so the fallback is returned.
    return parseInteger(readString(section, key, QString()), &value) ? value : fallback;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) const {
    Lines file = readLines(path_);
    const auto range = findSection(file.lines, section);
    if (range.first < 0) {
        // A missing section is appended with its key at the end of the file; for an absent file,
        // these two lines make up the whole file.
        file.lines << "[" + section.toUtf8() + "]" << key.toUtf8() + "=" + value.toUtf8();
    } else if (const int at = findKey(file.lines, range, key); at >= 0) {
        QByteArray &line = file.lines[at];
        // Everything up to and including '=' is kept, so the spacing before it survives and only
        // the value is replaced.
        line = line.left(line.indexOf('=') + 1) + value.toUtf8();  // the key keeps its spelling
    } else {
        // Blank lines at the section's end stay below the new key, which keeps the gap before the
        // next header. In an empty section, the key goes straight after the header.
        int after = range.first;  // after the section's last line that is not blank
        for (int i = range.first; i < range.second; ++i)
            if (!file.lines[i].trimmed().isEmpty()) after = i + 1;
        file.lines.insert(after, key.toUtf8() + "=" + value.toUtf8());
    }
    writeLines(path_, file);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) const {
    writeString(section, key, QString::number(value));
}

QString programSettingsPath(const QString &name) {
    // The override comes first, then the executable's folder if it is writable. Otherwise the
    // user's configuration folder is used, and it is created if needed.
    if (!settingsFolderOverride.isEmpty()) return QDir(settingsFolderOverride).filePath(name);
    const QString beside = QCoreApplication::applicationDirPath();
    if (QFileInfo(beside).isWritable()) return QDir(beside).filePath(name);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return QDir(config).filePath(name);
}

QString setProgramSettingsFolder(const QString &folder) {
    // Returns the previous folder, so a caller can put it back.
    return std::exchange(settingsFolderOverride, folder);
}

}  // namespace dz
