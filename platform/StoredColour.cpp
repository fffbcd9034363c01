/*
 * Converts between stored 32-bit colour values and QColor. Plain values pack red, green and blue
 * into the low three bytes. Flagged values use their low byte as an index into the current
 * application palette.
 */
#include "platform/StoredColour.h"

#include <QApplication>
#include <QPalette>

namespace dz::colour {

namespace {

// The system colours by their index, as the palette of this desktop names them.
QColor systemColour(int index) {
    // The palette is read on every call, so system colours follow palette changes made while the
    // program runs.
    const QPalette p = QApplication::palette();
    // Several indexes share a role, such as 2, 13 and 27 for Highlight, or 10, 11 and 15 for
    // Button. Index 25, and anything above 30, falls back to Text.
    switch (index) {
        case 0:
            return p.color(QPalette::Mid);  // scroll bar
        case 1:
            return p.color(QPalette::Dark);  // desktop
        case 2:
        case 27:
            return p.color(QPalette::Highlight);  // active caption
        case 3:
        case 28:
            return p.color(QPalette::Inactive, QPalette::Highlight);
        case 4:
        case 30:
            return p.color(QPalette::Window);  // menu, menu bar
        case 5:
            return p.color(QPalette::Base);  // window
        case 6:
            return p.color(QPalette::Shadow);  // window frame
        case 7:
            return p.color(QPalette::WindowText);  // menu text
        case 8:
            return p.color(QPalette::Text);  // window text
        case 9:
            return p.color(QPalette::HighlightedText);  // caption text
        case 10:
        case 11:
        case 15:
            return p.color(QPalette::Button);  // borders, button face
        case 12:
            return p.color(QPalette::Dark);  // application work space
        case 13:
        case 26:
        case 29:
            return p.color(QPalette::Highlight);
        case 14:
            return p.color(QPalette::HighlightedText);
        case 16:
            return p.color(QPalette::Dark);  // button shadow
        case 17:
            return p.color(QPalette::Disabled, QPalette::Text);  // grey text
        case 18:
            return p.color(QPalette::ButtonText);
        case 19:
            return p.color(QPalette::Inactive, QPalette::HighlightedText);
        case 20:
            return p.color(QPalette::Light);  // button highlight
        case 21:
            return p.color(QPalette::Shadow);
        case 22:
            return p.color(QPalette::Midlight);
        case 23:
            return p.color(QPalette::ToolTipText);
        case 24:
            return p.color(QPalette::ToolTipBase);
        default:
            return p.color(QPalette::Text);
    }
}

}  // namespace

qint32 fromRgb(const QColor &colour) {
    const QColor c = colour.toRgb();
    // Going through toRgb first lets colours given as HSV or other specs pack as well; QColor(255,
    // 128, 0) gives 255 | 128 << 8 = 0x80FF = 33023.
    return qint32(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16);
}

QColor toColour(qint32 stored) {
    const auto bits = quint32(stored);
    // Only the top byte decides: 0x80000008 is system index 8 (Text), while 0x81000008 reads as
    // RGB(8, 0, 0). For system values, the middle two bytes are ignored.
    if (isSystem(stored)) return systemColour(int(bits & 0xFF));
    return QColor(int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF));
}

}  // namespace dz::colour
