/*
 * Extends Qt's non-native file-open dialog with a preview pane that redraws whenever the current
 * file changes. choosePicture runs the dialog from the remembered path and stores the accepted
 * file back into it.
 */
#include "qsl/PictureOpenDialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>

#include "platform/PictureLoader.h"

namespace dz {

namespace {
constexpr int kPreviewSide = 160;
}

PictureOpenDialog::PictureOpenDialog(QWidget *parent, const QString &filter) : QFileDialog(parent) {
    setObjectName(QStringLiteral("OpenPictureDialog1"));
    // The non-native dialog is used because only its grid layout can take the preview pane.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilter(filter);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    preview_->setAccessibleName(QStringLiteral("Podgląd"));
    // The preview goes into a new column at the right, spanning three rows from row 1. Without a
    // grid layout it is not placed.
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) grid->addWidget(preview_, 1, grid->columnCount(), 3, 1);
    connect(this, &QFileDialog::currentChanged, this, &PictureOpenDialog::showPreview);
}

QString PictureOpenDialog::everyPicture() {
    QStringList masks;
    // Each known extension becomes a mask, so "png" and "jpg" give "*.png *.jpg".
    for (const QString &e : picture::knownExtensions()) masks << QStringLiteral("*.") + e;
    return QStringLiteral("Wszystkie obrazy (%1)").arg(masks.join(QLatin1Char(' ')));
}

void PictureOpenDialog::startAt(const QString &remembered) {
    const QFileInfo info(remembered);
    setDirectory(info.absolutePath());
    // A wildcard name or a file that is gone only sets the directory.
    if (!info.fileName().contains(QLatin1Char('*')) && info.exists()) {
        selectFile(info.absoluteFilePath());
        showPreview(info.absoluteFilePath());  // the list selects it only once it has been read
    }
}

void PictureOpenDialog::showPreview(const QString &path) {
    preview_->clear();
    const QFileInfo info(path);
    if (!info.isFile()) return;
    picture::boundDecoding();
    QImageReader reader(path);
    // The EXIF orientation is applied, so the preview stands the way the picture is meant to be
    // seen.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kPreviewSide || size.height() > kPreviewSide))
        reader.setScaledSize(size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        preview_->setText(QStringLiteral("Brak podglądu"));
        return;
    }
    // The image is fitted to 156 x 156 to clear the frame, and small pictures are enlarged too: 40
    // x 20 becomes 156 x 78.
    preview_->setPixmap(QPixmap::fromImage(
        image.scaled(kPreviewSide - 4, kPreviewSide - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QString choosePicture(QWidget *parent, QString &remembered, const QString &filter, const QString &title) {
    PictureOpenDialog dialog(parent, filter);
    dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Otwórz") : title);
    dialog.startAt(remembered);
    // On cancel, or when nothing is selected, remembered is left unchanged and an empty string is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    remembered = dialog.selectedFiles().constFirst();
    return remembered;
}

}  // namespace dz
