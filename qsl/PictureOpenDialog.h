#pragma once

#include <QFileDialog>

class QLabel;

namespace dz {

// An open dialog for pictures with a preview of the chosen file beside the list. Qt's own dialog
// is used, since the desktop's native one takes no preview.
class PictureOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureOpenDialog(QWidget *parent, const QString &filter);

    // Starts at `remembered`: a file (selected), or a folder and mask such as "tlo/*.bmp".
    void startAt(const QString &remembered);

    // The filter entry offering every picture the loader reads.
    static QString everyPicture();

private:
    void showPreview(const QString &path);

    QLabel *preview_;
};

// Runs a picture open dialog starting at `remembered`; returns the chosen file, remembered for
// next time, or an empty text when the operator cancels.
QString choosePicture(QWidget *parent, QString &remembered, const QString &filter, const QString &title = QString());

}  // namespace dz
