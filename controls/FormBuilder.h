#pragma once

#include "controls/DataSource.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

// Small pieces the windows are built from: controls at fixed places, named as the windows name them.
namespace dz::form {

template <typename W>
W *named(W *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A data-aware control bound to `field` of `source`, at its place.
template <typename W>
W *bound(W *widget, DataSource *source, const char *field, QRect at) {
    widget->setDataSource(source);
    widget->setDataField(QString::fromUtf8(field));
    widget->setGeometry(at);
    return widget;
}

// A label ending just before its control, at `top` (or centred on the control when no top is
// given); it names the control for screen readers too.
QLabel *labelBefore(QWidget *parent, const char *name, const QString &text, QWidget *buddy, int top = -1);

QFrame *frame(QWidget *parent, const char *name, int style, QRect at);

// A speed button with one of the program's icons (by name, as dz::icon takes it): it never takes
// the keyboard focus (so a click leaves the operator's box, and what it holds, where it was) and
// Enter in a box does not press it.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const char *icon, QRect at);

// Makes `order` the window's Tab order. Qt ignores a widget that cannot take the focus and then
// leaves the chain broken there, so only the focusable ones are chained.
void tabOrder(const QList<QWidget *> &order);

// "&Dalej", with its arrow to the right of the caption.
QPushButton *nextButton(QWidget *parent, const char *name, QRect at);

}  // namespace dz::form
