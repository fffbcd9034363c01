#pragma once

#include <QObject>
#include <optional>

#include "log/WorkedBefore.h"

class QTimer;
class TForm3;

namespace dz {

// The line along the bottom of the main log window that tells whether the call sign in the call
// sign box was worked before, and what the callbook knows of it. It follows the box as the
// operator types and as records become current.
class WorkedBeforeLine : public QObject {
    Q_OBJECT
public:
    // Builds the line's controls into the window's status strip; the tables are those of the
    // working directory.
    explicit WorkedBeforeLine(TForm3 *form);

    // A look-up after the events already waiting: while the next key is pending, the look-up for
    // the text before it is skipped, not queued.
    void schedule();
    // The look-up now.
    void refresh();
    // Copies the callbook's call sign, first name and locator into the record being entered.
    void copyHint();

    std::optional<CallbookHint::Entry> hint() const { return hint_; }
    int lookUps() const { return lookUps_; }  // how many look-ups ran, to show that none queue up

private:
    TForm3 *form_;
    QTimer *pending_;
    WorkedBefore log_;
    CallbookHint callbook_;
    std::optional<CallbookHint::Entry> hint_;
    int lookUps_ = 0;
};

}  // namespace dz
