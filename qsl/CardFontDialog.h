#pragma once

#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

namespace dz {

// The call sign's font dialog: face, style, size, underline and strike-out from Qt's font dialog
// (used as a widget), with a colour choice under it, which QFontDialog lacks. The colour is kept
// in its stored form, so a system colour stays one when the operator does not change it.
class CardFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit CardFontDialog(QWidget *parent = nullptr);

    // The chosen font, its face named as it was given when the operator kept that face.
    QFont currentFont() const;
    void setCurrentFont(const QFont &font);
    qint32 storedColour() const;
    void setStoredColour(qint32 stored);

    QFontDialog *fontPart() const { return fonts_; }
    QComboBox *colourBox() const { return colours_; }

    // The sixteen basic colours, in their usual order, with their Polish names.
    struct Named {
        const char *name;
        QRgb rgb;
    };
    static const Named kBasicColours[16];

private:
    void colourChosen(int index);
    void addColour(const QString &name, qint32 stored);

    QFontDialog *fonts_;
    QComboBox *colours_;
    QString givenFamily_;  // the face as the card names it
    QString shownFamily_;  // the installed family the dialog shows for it
    int moreIndex_ = -1;   // the "more colours" entry
    int lastIndex_ = 0;
};

}  // namespace dz
