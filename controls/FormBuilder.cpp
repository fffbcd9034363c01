/*
 * Builds the common widgets placed at fixed rectangles by the windows: labels aligned to their
 * control, frames, focus-less buttons, and the "Dalej" button. It also chains the Tab order. Each
 * widget is given its object name through named().
 */
#include "controls/FormBuilder.h"

#include "controls/Window.h"

namespace dz::form {

QLabel *labelBefore(QWidget *parent, const char *name, const QString &text, QWidget *buddy, int top) {
    auto *l = named(new QLabel(text, parent), name);
    l->adjustSize();
    // Example: a buddy at x 100 and a 40-pixel label put the label at x 55, 5 pixels before it;
    // with a buddy at y 20 and height 21 and a label 13 pixels high, the centred label sits at y
    // 24.
    l->move(buddy->x() - 5 - l->width(), top >= 0 ? top : buddy->y() + (buddy->height() - l->height()) / 2);
    l->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return l;
}

QFrame *frame(QWidget *parent, const char *name, int style, QRect at) {
    auto *f = named(new QFrame(parent), name);
    f->setFrameStyle(style);
    f->setGeometry(at);
    return f;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const char *icon, QRect at) {
    auto *b = named(new QPushButton(dz::icon(icon), text, parent), name);
    b->setGeometry(at);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void tabOrder(const QList<QWidget *> &order) {
    QWidget *previous = nullptr;
    for (QWidget *w : order) {
        // A widget that cannot take focus is skipped, and `previous` stays put, so the next
        // focusable widget is chained straight after the last one.
        if (w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QPushButton *nextButton(QWidget *parent, const char *name, QRect at) {
    auto *b = named(new QPushButton(QStringLiteral("&Dalej"), parent), name);
    b->setGeometry(at);
    QIcon arrow(QStringLiteral(":/arrow_right.png"));
    arrow.addFile(QStringLiteral(":/arrow_right_disabled.png"), {}, QIcon::Disabled);
    b->setIcon(arrow);
    // Right-to-left order only swaps the icon and caption positions; the caption text itself is
    // unchanged.
    b->setLayoutDirection(Qt::RightToLeft);  // the arrow stands right of the caption
    return b;
}

}  // namespace dz::form
