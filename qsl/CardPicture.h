#pragma once

#include <QImage>
#include <QWidget>

namespace dz {

// A picture on a card face, stretched to its box. A transparent picture leaves out every pixel of
// the colour of its bottom-left pixel, so the white face shows through there.
class CardPicture : public QWidget {
    Q_OBJECT
public:
    enum class Stretch {
        Smooth,    // photographs and drawings
        KeepDark,  // line art: no thin dark line is lost when the picture shrinks
    };
    explicit CardPicture(const QString &objectName, QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }
    void setTransparent(bool on);
    bool transparent() const { return transparent_; }
    void setStretch(Stretch stretch);

    // `picture` with its bottom-left colour made transparent.
    static QImage keyedOut(const QImage &picture);
    // `picture` scaled to `size`, each new pixel the darkest of the pixels it stands for.
    static QImage stretchKeepingDark(const QImage &picture, QSize size);
    // The grid under the QSO table: 420 x 58, black 1-pixel lines on white.
    static QImage gridPicture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void prepare();

    QImage picture_;
    QImage shown_;  // as drawn: keyed out and, for line art, already at the box's size
    bool transparent_ = false;
    Stretch stretch_ = Stretch::Smooth;
};

}  // namespace dz
