#pragma once

#include <QImage>
#include <QWidget>

namespace dz {

// One card slot of the printing sheet: a picture holder (possibly empty) shown in a box of the
// current view, either at its own size clipped to the box or stretched to fill it.
class CardSlot : public QWidget {
    Q_OBJECT
public:
    explicit CardSlot(const QString &objectName, QWidget *parent = nullptr);

    bool isEmpty() const { return picture_.isNull(); }
    const QImage &picture() const { return picture_; }
    // Replaces the picture (a card capture or a loaded file); a null image empties the slot.
    void setPicture(const QImage &picture);

    bool stretched() const { return stretched_; }
    void setStretched(bool stretched);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    bool stretched_ = false;
};

}  // namespace dz
