/*
 * Builds the restore dialog: a fixed-size list of the backup folder's copies, newest first, each
 * row showing the date, the time and the QSO count read from that copy. Rows are added in the
 * order of copies_, and the tree is not sorted here, so a row's index is also the copy's index in
 * copies_. Choosing a copy with the button or a double-click puts a Hold on it and accepts the
 * dialog. The caller then reads the copy through chosen(), which returns nothing unless the dialog
 * was accepted.
 */
#include "backup/RestoreDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/FormBuilder.h"
#include "controls/Guard.h"
#include "controls/Window.h"
#include "data/FieldConvert.h"

using dz::form::named;

TRestoreDlg::TRestoreDlg(const QString &workDir, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RestoreDlg"));
    setWindowTitle(QStringLiteral("Przywróć z kopii"));
    dz::setFixedClient(this, 420, 300);
    dz::setSilver(this);

    ListView1 = named(new QTreeWidget(this), "ListView1");
    ListView1->setGeometry(8, 28, 404, 226);
    ListView1->setRootIsDecorated(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Godzina"), QStringLiteral("Liczba QSO")});
    ListView1->header()->setSectionResizeMode(QHeaderView::Stretch);
    Label1 = named(new QLabel(QStringLiteral("&Kopie zapasowe dziennika, od najnowszej:"), this), "Label1");
    Label1->setGeometry(8, 6, 404, 18);
    Label1->setBuddy(ListView1);
    ListView1->setAccessibleName(QStringLiteral("Kopie zapasowe dziennika"));

    ButtonPrzywroc = named(new QPushButton(QStringLiteral("&Przywróć"), this), "ButtonPrzywroc");
    ButtonPrzywroc->setGeometry(236, 264, 84, 27);
    ButtonAnuluj = named(new QPushButton(QStringLiteral("&Anuluj"), this), "ButtonAnuluj");
    ButtonAnuluj->setGeometry(328, 264, 84, 27);

    copies_ = dz::backup::list(workDir);
    const QLocale locale;
    for (const dz::backup::Copy &c : copies_) {
        // Each copy is opened to count its rows, so opening the dialog takes longer as copies grow
        // in number and size. A copy that cannot be read shows "uszkodzona" in place of a count.
        const qint64 n = dz::backup::countQsos(c.log);
        auto *item =
            new QTreeWidgetItem(ListView1, {dz::convert::dateText(c.when.date()), dz::convert::timeText(c.when.time()),
                                            n < 0 ? QStringLiteral("uszkodzona") : locale.toString(n)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // With no copies the label says so and the restore button stays disabled. A double-click then
    // finds no current row, giving index -1, and does nothing.
    if (!copies_.isEmpty())
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    else
        Label1->setText(QStringLiteral("Nie ma jeszcze żadnej kopii zapasowej dziennika."));
    ButtonPrzywroc->setEnabled(!copies_.isEmpty());
    ButtonPrzywroc->setDefault(true);

    connect(ButtonPrzywroc, &QPushButton::clicked, this, dz::handler(this, &TRestoreDlg::ButtonPrzywrocClick));
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, dz::handler(this, &TRestoreDlg::ListView1DoubleClick));
    ListView1->setFocus();
}

std::optional<dz::backup::Copy> TRestoreDlg::chosen() const {
    const int row = ListView1->indexOfTopLevelItem(ListView1->currentItem());
    // Empty after a cancel or when no row is current. The row indexes copies_ directly, so it is
    // checked against its size first.
    if (result() != Accepted || row < 0 || row >= copies_.size()) return std::nullopt;
    return copies_[row];
}

void TRestoreDlg::ButtonPrzywrocClick() {
    const int row = ListView1->indexOfTopLevelItem(ListView1->currentItem());
    if (row < 0 || row >= copies_.size()) return;
    // The log in use is backed up before the restore; that copy must not rotate this one away.
    hold_ = std::make_unique<dz::backup::Hold>(copies_[row]);
    accept();
}

void TRestoreDlg::ListView1DoubleClick() {
    ButtonPrzywrocClick();
}
