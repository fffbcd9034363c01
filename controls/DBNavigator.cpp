/*
 * Provides a record navigator bar of ten tool buttons that drive the cursor behind a DataSource.
 * The constructor creates every button, gives it its default hint and a glyph icon, and wires its
 * click to click(). click() runs the cursor operation inside guarded() and then calls
 * updateButtons(). updateButtons() also runs whenever the source reports a record, state, data or
 * data-set change, and it enables each button from the cursor's position and editing state. Icons
 * are redrawn on palette or style changes, and the visible buttons are laid out again on every
 * resize.
 */
#include "controls/DBNavigator.h"

#include "controls/DBGrid.h"
#include "controls/Guard.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace dz {

namespace {

// Indexed by the Button enum, so the order must match it; objectNameOf builds "nb" plus this name.
const char *const kNames[DBNavigator::kButtons] = {"First", "Prior", "Next", "Last", "Insert",
                                                   "Delete", "Edit", "Post", "Cancel", "Refresh"};
// Same order as the enum; setHint falls back to these whenever it is given an empty hint.
const char *const kDefaultHints[DBNavigator::kButtons] = {
    "First record", "Prior record", "Next record", "Last record", "Insert record",
    "Delete record", "Edit record", "Post edit", "Cancel edit", "Refresh data"};

// The glyphs of a classic record navigator, drawn on a 16 by 16 grid in the button text colour.
void drawGlyph(QPainter &p, DBNavigator::Button which, const QColor &colour) {
    // The brush fills the triangles and bars, while the pen is off so the filled shapes keep crisp
    // edges; Post, Cancel and Refresh switch to a round-capped pen for their strokes.
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    const auto triangle = [&p](QPointF a, QPointF b, QPointF c) { p.drawPolygon(QPolygonF{a, b, c}); };
    const QPen line(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (which) {
    case DBNavigator::First:
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle({12, 3}, {12, 13}, {6, 8});
        break;
    case DBNavigator::Prior: triangle({11, 3}, {11, 13}, {5, 8}); break;
    case DBNavigator::Next: triangle({5, 3}, {5, 13}, {11, 8}); break;
    case DBNavigator::Last:
        triangle({4, 3}, {4, 13}, {10, 8});
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case DBNavigator::Insert:
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case DBNavigator::Delete: p.drawRect(QRectF(3, 7, 10, 2)); break;
    case DBNavigator::Edit: triangle({3, 11}, {13, 11}, {8, 5}); break;
    case DBNavigator::Post:
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
        break;
    case DBNavigator::Cancel:
        p.setPen(line);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case DBNavigator::Refresh: {
        p.setPen(QPen(colour, 1.6));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps
        // 270° counter-clockwise, leaving a gap where the arrowhead below sits.
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        triangle({7, 0.5}, {7, 5.5}, {10.5, 3});
        break;
    }
    }
}

QIcon glyphIcon(DBNavigator::Button which, const QColor &colour) {
    QIcon icon;
    // Two sizes let the icon stay sharp at 16 and 32 pixels; the scale maps the 16-unit grid onto
    // the pixmap, so at 32 every coordinate doubles.
    for (const int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        drawGlyph(p, which, colour);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent) {
    for (int i = 0; i < kButtons; ++i) {
        auto *b = new QToolButton(this);
        const auto which = Button(i);
        b->setObjectName(objectNameOf(which));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Like the classic bar, the buttons are not stops of the window's Tab order.
        b->setFocusPolicy(Qt::NoFocus);
        // Capturing `which` by value gives each button its own operation; click() then catches
        // errors and refreshes the enabled state.
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        buttons_[i] = b;
        // An empty hint installs the default text as tool tip and accessible name.
        setHint(which, {});
    }
    // Runs only after all buttons exist, because both calls walk every entry of buttons_.
    paintIcons();
    updateButtons();
}

QString DBNavigator::objectNameOf(Button which) { return QStringLiteral("nb") + QLatin1String(kNames[which]); }

void DBNavigator::setDataSource(DataSource *source) {
    // Drops every connection from the old source to this bar, so a replaced source no longer
    // triggers updates.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        for (auto signal : {&DataSource::recordChanged, &DataSource::stateChanged, &DataSource::dataChanged,
                            &DataSource::dataSetChanged})
            connect(source_, signal, this, &DBNavigator::updateButtons);
        // Re-evaluates the buttons when the source object goes away.
        connect(source_, &QObject::destroyed, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<Button> &shown) {
    // A button is shown only if its value appears in `shown`; duplicates have no extra effect.
    for (int i = 0; i < kButtons; ++i) buttons_[i]->setVisible(shown.contains(Button(i)));
    layoutButtons();
    updateGeometry();
}

QList<DBNavigator::Button> DBNavigator::visibleButtons() const {
    QList<Button> out;
    for (int i = 0; i < kButtons; ++i)
        if (!buttons_[i]->isHidden()) out << Button(i);
    return out;
}

void DBNavigator::setHints(const QStringList &hints) {
    // value(i) yields an empty string past the end of the list, which setHint turns into the
    // default, so a short list resets the remaining buttons.
    for (int i = 0; i < kButtons; ++i) setHint(Button(i), hints.value(i));
}

void DBNavigator::setHint(Button which, const QString &hint) {
    hints_[which] = hint.isEmpty() ? QString::fromLatin1(kDefaultHints[which]) : hint;
    buttons_[which]->setToolTip(hints_[which]);
    buttons_[which]->setAccessibleName(hints_[which]);
}

QString DBNavigator::hint(Button which) const { return hints_[which]; }

void DBNavigator::updateButtons() {
    Cursor *c = source_ ? source_->dataSet() : nullptr;
    // Without a cursor, rec is -1 and count is 0, so neither navigation flag can be true. Example
    // with 3 records: at rec 0 First and Prior are off and Next and Last are on; at rec 2 it is
    // the reverse.
    const qint64 rec = c ? c->recNo() : -1;
    const qint64 count = c ? c->recordCount() : 0;
    const bool editing = c && c->isEditing();
    const bool canGoBack = rec > 0;
    const bool canGoOn = rec >= 0 && rec < count - 1;
    // Entries follow the Button enum order, one flag per button.
    const bool enabled[kButtons] = {
        canGoBack, canGoBack, canGoOn, canGoOn,
        c != nullptr,                  // Insert ends a pending edit first, like a move
        c && !c->isEmpty(),            // Delete; in insert state it drops the new record
        c && !editing,                 // Edit; on an empty view it starts a new record
        editing, editing,              // Post, Cancel
        c != nullptr,                  // Refresh
    };
    for (int i = 0; i < kButtons; ++i) buttons_[i]->setEnabled(enabled[i]);
}

void DBNavigator::click(Button which) {
    // Exceptions end at guarded() and are shown in the error box; the buttons are refreshed
    // afterwards either way, so they reflect whatever the cursor reached.
    guarded(this, [&] { run(which); });
    updateButtons();
}

void DBNavigator::run(Button which) {
    Cursor *c = source_ ? source_->dataSet() : nullptr;
    if (!c) return;
    switch (which) {
    case First: c->first(); break;
    case Prior: c->prior(); break;
    case Next: c->next(); break;
    case Last: c->last(); break;
    case Insert: c->insert(); break;
    case Delete:
        // Confirmation is skipped on an empty view; if the operator declines, remove() is not
        // called.
        if (!c->isEmpty() && confirmDelete_ && !confirmRecordDelete(this)) return;
        c->remove();
        break;
    case Edit: c->edit(); break;
    case Post: c->post(); break;
    case Cancel: c->cancel(); break;
    case Refresh: c->refresh(); break;
    }
}

QSize DBNavigator::sizeHint() const {
    // 25 pixels per visible button, with at least one share so the hint never has zero width.
    const int n = std::max<int>(1, int(visibleButtons().size()));
    return {n * 25, 25};
}

void DBNavigator::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void DBNavigator::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The glyphs are painted in the palette's ButtonText colour, so they must be repainted when
    // that colour can change.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) paintIcons();
}

void DBNavigator::layoutButtons() {
    QList<QToolButton *> shown;
    for (QToolButton *b : buttons_)
        if (!b->isHidden()) shown << b;
    if (shown.isEmpty()) return;
    // Equal shares of the width; what does not divide evenly is split between the two ends.
    const int n = int(shown.size());
    const int w = width() / n;
    // Example: width 253 with 10 buttons gives w = 25, and the 3 spare pixels put the first button
    // at x = 1, leaving 2 at the right end.
    int x = (width() - w * n) / 2;
    // The icon is 8 pixels smaller than the button's shorter side, kept between 8 and 16; a
    // 25-pixel-high bar gives 17, clamped to 16.
    const int icon = std::clamp(std::min(w, height()) - 8, 8, 16);
    for (QToolButton *b : shown) {
        b->setGeometry(x, 0, w, height());
        b->setIconSize(QSize(icon, icon));
        x += w;
    }
}

void DBNavigator::paintIcons() {
    const QColor colour = palette().color(QPalette::ButtonText);
    for (int i = 0; i < kButtons; ++i) buttons_[i]->setIcon(glyphIcon(Button(i), colour));
}

void DBNavigator::showWithoutDelete() {
    // Delete is hidden, but the hint list still has ten entries so each hint keeps its position in
    // button order.
    setVisibleButtons({First, Prior, Next, Last, Insert, Edit, Post, Cancel, Refresh});
    setHints({QStringLiteral("Pierwszy record"), QStringLiteral("Poprzedni record"), QStringLiteral("Następny record"),
              QStringLiteral("Ostatni record"), QStringLiteral("Dodaj record"), QStringLiteral("Skasuj record"),
              QStringLiteral("Edytuj record"), QStringLiteral("Zapisz"), QStringLiteral("Kasuj edycję"),
              QStringLiteral("Odswież bazę")});
}

}  // namespace dz
