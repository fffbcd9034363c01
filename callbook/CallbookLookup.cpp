#include "callbook/CallbookLookup.h"

#include "data/Cursor.h"

namespace dz::callbook {

namespace {
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
}  // namespace

QString searchKey(const QString &text) {
    return text.left(kKeyLength);
}

Status search(Cursor &callbook, const QString &searchText, SearchBy by) {
    const QString key = searchKey(searchText);
    if (callbook.locate(QStringLiteral("ZNAK"), key, true))
        return {QStringLiteral("Znaleziony znak ") + callbook.text(QStringLiteral("ZNAK")), kBlue};
    const QString missing = by == SearchBy::EnterKey ? QStringLiteral("Brak w bazie szukanego znaku ! ")
                                                     : QStringLiteral("Brak w bazie szukanego znaku ");
    return {missing + key, kRed};
}

Status writeIntoLog(const Station &shown, const QString &searchText, const LogEntry &log) {
    // Exact, letter case included: only a station the operator has just found or named goes in.
    // Two empty boxes (an empty callbook, nothing typed) name no station at all.
    if (shown.call != searchText || shown.call.isEmpty())
        return {QStringLiteral("Nie wpisałeś znaku lub nie został znaleziony"), kBlue};
    log.startEditing();
    log.setCall(shown.call);
    log.setName(shown.name);
    log.setNotes(shown.address);
    return {QStringLiteral("Znak ") + shown.call + QStringLiteral(" został dopisany do dazudadua"), std::nullopt};
}

}  // namespace dz::callbook
