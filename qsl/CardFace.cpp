/*
 * Draws the pieces of a card face: a white panel with a one-pixel raised and a one-pixel lowered
 * bevel, outlined shapes that serve as lines and frames, and the call-sign text. CallSignText
 * keeps three things apart: the face and style in font_, the size in points_, and the colour in
 * its stored form. settings/applySettings move these to and from the settings file, and
 * cardFont/setCardFont move them to and from the font dialog. Both setters end in refreshLook,
 * which turns the kept values into the widget's drawn pixel font and palette.
 */
#include "qsl/CardFace.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "controls/Window.h"
#include "platform/StoredColour.h"

namespace dz {

CardFacePanel::CardFacePanel(const QString &objectName, QWidget *parent) : QWidget(parent) {
    setObjectName(objectName);
    setColour(this, QPalette::Window, Qt::white);
    // The white Window colour is filled before paintEvent runs, so the bevel only has to draw its
    // edge lines over it.
    setAutoFillBackground(true);
}

void CardFacePanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QColor light = Qt::white, shadow(0x80, 0x80, 0x80);
    // QRect's right() and bottom() are the last pixel inside, so all four lines stay within the
    // widget.
    const auto bevel = [&](QRect r, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    bevel(rect(), light, shadow);                         // outer, raised
    // One pixel in, with the colours swapped, this gives the lowered inner ring.
    bevel(rect().adjusted(1, 1, -1, -1), shadow, light);  // inner, lowered
}

CardShape::CardShape(const QString &objectName, QWidget *parent, int cornerDiameter)
    : QWidget(parent), corner_(cornerDiameter) {
    setObjectName(objectName);
    // The shape takes no clicks, so they reach the widgets under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CardShape::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    if (corner_ > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the antialiased one-pixel pen on pixel centres, so the outline
        // is not cut at the widget's edge. The diameter is halved to a radius.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), corner_ / 2.0, corner_ / 2.0);
    } else {
        // A one-pixel pen makes drawRect one pixel wider and higher, so the rect is shrunk by one.
        // A 100 x 1 shape becomes the rect (0,0)-(99,0), which draws as a single line.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

CallSignText::CallSignText(QWidget *parent) : DBText(parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Bold is set only here. applySettings changes just the family, so bold stays until
    // setCardFont replaces the whole font.
    font_.setBold(true);
}

cards::CallSign CallSignText::settings() const {
    return {font_.family(), points_, colour_, pos()};
}

void CallSignText::applySettings(const cards::CallSign &sign) {
    font_.setFamily(sign.face);
    points_ = sign.points;
    colour_ = sign.colour;
    move(sign.pos);
    refreshLook();
}

QFont CallSignText::cardFont() const {
    QFont f = font_;
    // A point size must be above zero, so a kept size of 0 or less is given as 1.
    f.setPointSize(std::max(1, points_));
    return f;
}

void CallSignText::setCardFont(const QFont &font, qint32 storedColour) {
    font_ = font;
    // A font sized in pixels reports a point size of -1, so its pixel size is converted instead;
    // 84 px is kept as 63 pt.
    points_ = font.pointSize() > 0 ? font.pointSize() : cards::pixelsToPoints(font.pixelSize());
    colour_ = storedColour;
    refreshLook();
}

void CallSignText::refreshLook() {
    QFont shown = font_;
    // A file may hold any size; drawing stays within what a glyph cache can take, while the size
    // itself is kept as it was given.
    shown.setPixelSize(int(std::clamp<qint64>(std::abs(qint64(cards::pointsToPixels(points_))), 1, 1000)));
    setFont(shown);
    setColour(this, QPalette::WindowText, colour::toColour(colour_));
}

}  // namespace dz
