#pragma once

#include <QFrame>

#include "controls/DBText.h"
#include "qsl/CardSettings.h"

namespace dz {

// The white card face inside a one-pixel raised and a one-pixel lowered bevel.
class CardFacePanel : public QWidget {
    Q_OBJECT
public:
    explicit CardFacePanel(const QString &objectName, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A line or frame of the card: a black one-pixel outline filled white, so a shape one pixel high
// is a line; optionally with rounded corners.
class CardShape : public QWidget {
    Q_OBJECT
public:
    CardShape(const QString &objectName, QWidget *parent, int cornerDiameter = 0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int corner_;
};

// The big call sign: the station's call sign in the design's own font, size and colour. The size
// is kept in points and the colour in its stored form, so the settings file gets back exactly
// what it gave.
class CallSignText : public DBText {
    Q_OBJECT
public:
    explicit CallSignText(QWidget *parent = nullptr);

    // Font face, size, colour and place as the settings file keeps them.
    cards::CallSign settings() const;
    void applySettings(const cards::CallSign &sign);

    // The whole font (style included) with its size in points, for the font dialog.
    QFont cardFont() const;
    qint32 storedColour() const { return colour_; }
    void setCardFont(const QFont &font, qint32 storedColour);

private:
    void refreshLook();

    QFont font_;  // face and style; its size is points_
    int points_ = 0;
    qint32 colour_ = 0;
};

}  // namespace dz
