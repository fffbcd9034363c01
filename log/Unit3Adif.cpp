// The log's ADIF exchange from the main window's menu.
#include "log/Unit3.h"

#include "adif/AdifExport.h"
#include "adif/AdifImport.h"
#include "controls/Messages.h"
#include "data/Cursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

const QString kImportTitle = QStringLiteral("Import ADIF");
const QString kExportTitle = QStringLiteral("Eksport ADIF");

// A cancellable progress dialog fed from the exchange's progress callback; the events it lets
// through keep the window painted and the cancel button alive.
class Progress {
public:
    Progress(QWidget *parent, const QString &title, const QString &label)
        : dialog_(label, QStringLiteral("Anuluj"), 0, 1000, parent) {
        dialog_.setObjectName(QStringLiteral("AdifProgress"));
        dialog_.setWindowTitle(title);
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(0);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
    }
    std::function<bool(qint64, qint64)> callback() {
        return [this](qint64 done, qint64 total) {
            if (done >= total) return true;  // the end needs no dialog: a short file shows none
            dialog_.setValue(total > 0 ? int(std::min<qint64>(done * 1000 / total, 1000)) : 1000);
            QCoreApplication::processEvents();
            return !dialog_.wasCanceled();
        };
    }
    // Stops the dialog's own timer too, which would otherwise show it later over the summary.
    void finish() {
        dialog_.reset();
        dialog_.hide();
    }

private:
    QProgressDialog dialog_;
};

}  // namespace

QString TForm3::adifFileName(bool forSaving) {
    if (chooseAdifFile) return chooseAdifFile(forSaving);
    if (!forSaving)
        return QFileDialog::getOpenFileName(
            this, kImportTitle, QString(), QStringLiteral("Pliki ADIF (*.adi *.adx *.ADI *.ADX);;Wszystkie pliki (*)"));
    QString chosen;
    QString file = QFileDialog::getSaveFileName(this, kExportTitle, QStringLiteral("dazudadu.adi"),
                                                QStringLiteral("ADIF (*.adi);;ADX (*.adx)"), &chosen);
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (!file.isEmpty() && suffix != u"adi" && suffix != u"adx")
        file += chosen.contains(QLatin1String("adx")) ? QStringLiteral(".adx") : QStringLiteral(".adi");
    return file;
}

void TForm3::ImportADIF1Click() {
    const QString file = adifFileName(false);
    if (file.isEmpty()) return;
    Table1->refresh();  // a record being edited is finished first, as a move would
    Progress progress(this, kImportTitle,
                      QStringLiteral("Wczytywanie QSO z pliku %1…").arg(QFileInfo(file).fileName()));
    dz::adif::ImportOptions options;
    options.beforeImport = beforeImport;
    options.progress = progress.callback();
    const dz::adif::ImportSummary summary = dz::adif::importFile(QDir::currentPath(), file, options);
    progress.finish();
    Table1->refresh();  // the new QSOs were written past this window's cursor
    dz::messages().ask(this, dz::adif::describe(summary, 20), kImportTitle, QMessageBox::Information, QMessageBox::Ok,
                       QMessageBox::Ok);
}

void TForm3::EksportADIF1Click() {
    const QString file = adifFileName(true);
    if (file.isEmpty()) return;
    Table1->refresh();
    dz::adif::ExportOptions options;
    // With a search on, the file holds what the window shows.
    if (Table1->filtered()) options.onlyCall = search.text();
    Progress progress(this, kExportTitle,
                      QStringLiteral("Zapisywanie QSO do pliku %1…").arg(QFileInfo(file).fileName()));
    options.progress = progress.callback();
    const dz::adif::ExportSummary summary = dz::adif::exportFile(QDir::currentPath(), file, options);
    progress.finish();
    QString text = summary.cancelled ? QStringLiteral("Eksport przerwany: plik nie został zapisany.")
                                     : QStringLiteral("Zapisano QSO: %1\ndo pliku %2").arg(summary.written).arg(file);
    if (!summary.cancelled && options.onlyCall)
        text += QStringLiteral("\n(tylko QSO ze znakiem %1, jak pokazuje wyszukiwanie)").arg(*options.onlyCall);
    dz::messages().ask(this, text, kExportTitle, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}
