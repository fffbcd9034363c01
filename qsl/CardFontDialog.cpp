/*
 * Builds the call sign's font dialog: Qt's font dialog embedded as a plain widget, above a combo
 * box of colours. Each colour entry carries its stored value under kStoredRole. The list holds the
 * sixteen basic colours, the window-text colour and, last, a "more colours" entry whose index
 * moreIndex_ follows. addColour always inserts before that entry. lastIndex_ remembers the last
 * real colour chosen, so the combo can return to it when the colour dialog is cancelled or the
 * wheel lands on "more colours". setCurrentFont maps the card's face name to an installed family
 * and its nearest style, and currentFont maps the family back.
 */
#include "qsl/CardFontDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <climits>
#include <cstdlib>

#include "platform/StoredColour.h"

namespace dz {

namespace {
constexpr int kStoredRole = Qt::UserRole;

// The colour list answers the wheel only while it has the focus, and a wheel turn never opens
// the colour dialog behind "more colours": neither is a choice the operator made.
class ColourBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // True only while the base class handles a wheel turn, which may emit activated; colourChosen
    // reads it to tell a wheel turn from a deliberate choice.
    bool wheeling = false;

protected:
    void wheelEvent(QWheelEvent *event) override {
        if (!hasFocus()) {
            // The ignored event goes on to the parent, so the page scrolls instead of the colour
            // changing.
            event->ignore();
            return;
        }
        wheeling = true;
        QComboBox::wheelEvent(event);
        wheeling = false;
    }
};

QIcon swatch(const QColor &colour) {
    QPixmap pm(24, 14);
    pm.fill(colour);
    QPainter p(&pm);
    p.setPen(Qt::black);
    // The pixmap is 24 x 14 with a black one-pixel border. The rect is shrunk by one so the right
    // and bottom edges fall inside it.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}
}  // namespace

const CardFontDialog::Named CardFontDialog::kBasicColours[16] = {
    {"Czarny", qRgb(0, 0, 0)},       {"Bordowy", qRgb(128, 0, 0)},   {"Zielony", qRgb(0, 128, 0)},
    {"Oliwkowy", qRgb(128, 128, 0)}, {"Granatowy", qRgb(0, 0, 128)}, {"Purpurowy", qRgb(128, 0, 128)},
    {"Morski", qRgb(0, 128, 128)},   {"Szary", qRgb(128, 128, 128)}, {"Srebrny", qRgb(192, 192, 192)},
    {"Czerwony", qRgb(255, 0, 0)},   {"Limonkowy", qRgb(0, 255, 0)}, {"Żółty", qRgb(255, 255, 0)},
    {"Niebieski", qRgb(0, 0, 255)},  {"Fuksja", qRgb(255, 0, 255)},  {"Turkusowy", qRgb(0, 255, 255)},
    {"Biały", qRgb(255, 255, 255)},
};

CardFontDialog::CardFontDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("Czcionka"));
    fonts_ = new QFontDialog(this);
    fonts_->setObjectName(QStringLiteral("FontPart"));
    // Qt::Widget lets the font dialog sit in the layout as a child widget. NoButtons leaves OK and
    // Cancel to this dialog. Changing the window flags hides a widget, so it is shown again
    // explicitly.
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setVisible(true);

    colours_ = new ColourBox(this);
    colours_->setObjectName(QStringLiteral("ColourBox"));
    colours_->setMinimumWidth(180);
    // moreIndex_ is still -1 here, so each colour is appended: the basic colours at 0 to 15 and
    // window text at 16.
    for (const Named &n : kBasicColours) addColour(QString::fromUtf8(n.name), colour::fromRgb(QColor(n.rgb)));
    addColour(QStringLiteral("Kolor tekstu okna"), colour::kWindowText);
    // This is 17, the index of the "more colours" entry, which has no stored value.
    moreIndex_ = colours_->count();
    colours_->addItem(QStringLiteral("Więcej kolorów…"));
    auto *colourLabel = new QLabel(QStringLiteral("&Kolor:"), this);
    colourLabel->setBuddy(colours_);
    // activated fires only for the operator's choices, not for setCurrentIndex, so setting a
    // colour in code does not reach colourChosen.
    connect(colours_, &QComboBox::activated, this, &CardFontDialog::colourChosen);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colours_);
    colourRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    setStoredColour(colour::kWindowText);
}

QFont CardFontDialog::currentFont() const {
    QFont font = fonts_->currentFont();
    // shownFamily_ comes from setCurrentFont. If the operator kept that family, the card keeps its
    // own name for it (such as a substituted "Arial") rather than the installed family's name.
    if (font.family() == shownFamily_) font.setFamily(givenFamily_);  // the face as it was named
    // With no style name, the bold and italic flags alone pick the style when the card is drawn.
    font.setStyleName(QString());                                     // bold and italic say it, in any font
    return font;
}

void CardFontDialog::setCurrentFont(const QFont &font) {
    // The dialog lists installed families and their own style names, and falls back to its first
    // entries for a substituted name ("Arial") or a style it cannot name (its names are translated,
    // the fonts' are not); so it is given the family actually drawn and that family's nearest style.
    givenFamily_ = font.family();
    // QFontInfo reports the family that is actually matched and drawn for the given name.
    shownFamily_ = QFontInfo(font).family();
    QFont shown = font;
    shown.setFamily(shownFamily_);
    QString best;
    int bestDistance = INT_MAX;
    for (const QString &style : QFontDatabase::styles(shownFamily_)) {
        const bool slanted = QFontDatabase::italic(shownFamily_, style) ||
                             style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive) ||
                             style.contains(QLatin1String("Italic"), Qt::CaseInsensitive);
        // The distance is the weight difference, plus 1000 when the slant differs, plus 50 for a
        // condensed style. A bold upright font therefore prefers Bold (0) over Bold Condensed (50)
        // and Bold Italic (1000). A wrong slant always loses to a right one.
        const int distance = std::abs(QFontDatabase::weight(shownFamily_, style) - font.weight()) +
                             (slanted != font.italic() ? 1000 : 0) +
                             (style.contains(QLatin1String("Condensed"), Qt::CaseInsensitive) ? 50 : 0);
        // The comparison is strict, so on a tie the first style listed wins. A family with no
        // styles leaves best empty.
        if (distance < bestDistance) best = style, bestDistance = distance;
    }
    shown.setStyleName(best);
    fonts_->setCurrentFont(shown);
}

qint32 CardFontDialog::storedColour() const {
    return colours_->currentData(kStoredRole).toInt();
}

void CardFontDialog::addColour(const QString &name, qint32 stored) {
    // Until the "more colours" entry exists, entries are appended; after that they are inserted
    // just before it.
    colours_->insertItem(moreIndex_ < 0 ? colours_->count() : moreIndex_, swatch(colour::toColour(stored)), name,
                         QVariant(stored));
    // The inserted entry pushes "more colours" down one place.
    if (moreIndex_ >= 0) ++moreIndex_;
}

void CardFontDialog::setStoredColour(qint32 stored) {
    int at = colours_->findData(QVariant(stored), kStoredRole);
    if (at < 0) {
        const QColor c = colour::toColour(stored);
        // A value not in the list gets one custom entry named by its hex colour. Later calls with
        // the same value find that entry, so it is never added twice.
        addColour(QStringLiteral("Własny (%1)").arg(c.name()), stored);
        at = colours_->findData(QVariant(stored), kStoredRole);
    }
    colours_->setCurrentIndex(at);
    // lastIndex_ is recorded here so a cancelled colour dialog returns to this colour.
    lastIndex_ = at;
}

void CardFontDialog::colourChosen(int index) {
    if (index != moreIndex_) {
        lastIndex_ = index;
        return;
    }
    // The cast holds because colours_ is always built as a ColourBox. A wheel turn onto "more
    // colours" just steps back to the last real colour.
    if (static_cast<ColourBox *>(colours_)->wheeling) {
        colours_->setCurrentIndex(lastIndex_);
        return;
    }
    // The colour dialog opens on the last real colour. A picked colour is then found in the list
    // or added as a custom entry and selected; a cancelled dialog returns the combo to lastIndex_.
    const QColor picked = QColorDialog::getColor(colour::toColour(colours_->itemData(lastIndex_, kStoredRole).toInt()),
                                                 this, QStringLiteral("Kolor"));
    if (picked.isValid())
        setStoredColour(colour::fromRgb(picked));
    else
        colours_->setCurrentIndex(lastIndex_);
}

}  // namespace dz
