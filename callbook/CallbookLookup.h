#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace dz {
class Cursor;
}

namespace dz::callbook {

// What a command tells the operator on the window's status line; no colour keeps the one shown.
struct Status {
    QString text;
    std::optional<QColor> colour;
    bool operator==(const Status &) const = default;
};

// The call sign field holds 11 characters; a longer key is searched by its beginning.
constexpr int kKeyLength = 11;
QString searchKey(const QString &text);

// Enter in the search box and the search button word a failure differently.
enum class SearchBy { EnterKey, Button };

// Makes the station whose call sign is the whole key (letter case ignored) current; when there is
// none the current record stays. A pending edit of the callbook is ended first, as every move does.
Status search(Cursor &callbook, const QString &searchText, SearchBy by);

// The found station as its boxes show it.
struct Station {
    QString call;
    QString name;
    QString address;
};

// Where a station goes in the log: the main window's record and boxes.
struct LogEntry {
    std::function<void()> startEditing;  // an empty log or view starts a new record
    std::function<void(const QString &)> setCall, setName, setNotes;
};

// Copies the station into the log's record, unposted, when the call sign box shows exactly what
// the search box holds and that is not empty; otherwise only says so. Locator and province are
// not copied.
Status writeIntoLog(const Station &shown, const QString &searchText, const LogEntry &log);

}  // namespace dz::callbook
