#pragma once

#include "controls/FieldLink.h"

#include <QImage>
#include <QLabel>

namespace dz {

// A picture box bound to a picture field, the picture stretched to the box. It is a stop of the
// Tab order and shows a focus frame when it has the focus.
class DBImage : public QLabel {
    Q_OBJECT
public:
    explicit DBImage(QWidget *parent = nullptr);
    void setDataSource(DataSource *source) { link_->setDataSource(source); }
    void setDataField(const QString &name) { link_->setDataField(name); }
    FieldLink *link() const { return link_; }

    QImage picture() const { return picture_; }
    // Puts a picture into the record being edited; it is stored, as a bitmap, when it is posted.
    void setPicture(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FieldLink *link_;
    QImage picture_;
};

}  // namespace dz
