#include "log/WorkedBeforeLine.h"

#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "controls/DBEdit.h"
#include "controls/FormBuilder.h"
#include "controls/Guard.h"
#include "controls/Window.h"
#include "data/Cursor.h"
#include "data/FieldConvert.h"
#include "data/TablePath.h"
#include "log/Unit3.h"

namespace dz {

WorkedBeforeLine::WorkedBeforeLine(TForm3 *form)
    : QObject(form),
      form_(form),
      pending_(new QTimer(this)),
      log_(resolveTablePath(QStringLiteral("dane/dazudadu.db"), QDir::currentPath())),
      callbook_(resolveTablePath(QStringLiteral("stacje/sp.dbf"), QDir::currentPath())) {
    QFrame *strip = form->Panel4;
    form->Label23 = form::named(new QLabel(strip), "Label23");
    form->Label23->setGeometry(4, 1, 470, 15);
    form->Label23->setAccessibleName(QStringLiteral("Poprzednie łączności ze stacją"));
    form->SpeedButton7 = form::named(new QToolButton(strip), "SpeedButton7");
    form->SpeedButton7->setGeometry(478, 0, 310, 17);
    form->SpeedButton7->setAutoRaise(true);
    form->SpeedButton7->setFocusPolicy(Qt::NoFocus);  // the window's Tab order stays as it is
    form->SpeedButton7->setCursor(Qt::PointingHandCursor);
    form->SpeedButton7->setToolTip(QStringLiteral("Wpisz znak, imię i lokator z callbooka do dazudadua"));
    form->SpeedButton7->setAccessibleName(QStringLiteral("Stacja w callbooku"));
    form->SpeedButton7->setAccessibleDescription(form->SpeedButton7->toolTip());
    form->SpeedButton7->hide();

    // Zero time: it fires once the events already queued, further keys included, are handled.
    pending_->setSingleShot(true);
    pending_->setInterval(0);
    connect(pending_, &QTimer::timeout, this, [this] { guarded(form_, [this] { refresh(); }); });
    const auto later = [this] { schedule(); };
    connect(form->DBComboBox5, &QComboBox::editTextChanged, this, later);
    connect(form->EditData, &QLineEdit::textChanged, this, later);
    connect(form->Table1.get(), &Cursor::recordChanged, this, later);
    connect(form->Table1.get(), &Cursor::dataChanged, this, later);
}

void WorkedBeforeLine::schedule() {
    pending_->start();
}

void WorkedBeforeLine::refresh() {
    pending_->stop();
    ++lookUps_;
    QLabel *label = form_->Label23;
    QToolButton *button = form_->SpeedButton7;
    const QString call = form_->EditStacjawolana->text().trimmed();
    // Shorter than any call sign: the operator has only begun typing.
    if (call.size() < 3) {
        label->clear();
        button->hide();
        hint_.reset();
        return;
    }
    Cursor &log = *form_->Table1;
    std::optional<qint64> self;
    if (!log.isEmpty() && log.state() != Cursor::State::Insert) {
        const QVariant nr = log.value(QStringLiteral("Nr"));
        if (!nr.isNull()) self = nr.toLongLong();
    }
    // A record not dated yet is taken as made today, as it is being logged.
    QDate day = convert::parseDate(form_->EditData->text()).value_or(QDate());
    if (!day.isValid()) day = form_->now().date();
    const auto answer = log_.lookUp(call, self, day, form_->DBComboBox5->currentText());
    // A log that cannot be read just now (another program writing) shows nothing rather than
    // the answer for an earlier text.
    label->setText(answer ? WorkedBefore::describe(*answer) : QString());
    setColour(label, QPalette::WindowText, answer && answer->duplicate ? Qt::red : Qt::black);

    hint_ = callbook_.find(call);
    if (hint_) {
        QStringList what{hint_->name, hint_->locator};
        what.removeAll(QString());
        button->setText(
            QStringLiteral("Callbook: %1").arg(what.isEmpty() ? hint_->call : what.join(QStringLiteral(", "))));
    }
    button->setVisible(hint_.has_value());
}

void WorkedBeforeLine::copyHint() {
    if (!hint_) return;
    const CallbookHint::Entry entry = *hint_;
    // As the callbook's own command: into editing, the boxes take the values, nothing is posted.
    form_->Table1->edit();
    form_->EditStacjawolana->setText(entry.call);
    form_->EditImieoperatora->setText(entry.name);
    form_->EditQTH->setText(entry.locator);
}

}  // namespace dz

void TForm3::buildWorkedBefore() {
    workedBefore_ = new dz::WorkedBeforeLine(this);
    connect(EditStacjawolana, &QLineEdit::textChanged, this, dz::handler(this, &TForm3::EditStacjawolanaChange));
    connect(SpeedButton7, &QToolButton::clicked, this, dz::handler(this, &TForm3::SpeedButton7Click));
}

void TForm3::EditStacjawolanaChange() {
    workedBefore_->schedule();
}
void TForm3::SpeedButton7Click() {
    workedBefore_->copyHint();
}
