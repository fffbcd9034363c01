#include "platform/Fonts.h"

#include <QStringList>

namespace dz::fonts {

namespace {
const QString kArialBlack = QStringLiteral("Arial Black");
const QString kSansSerif = QStringLiteral("MS Sans Serif");
// Liberation Sans runs about a tenth wider than the bitmap font the windows were laid out in, so
// narrow boxes would wrap or cut their texts; squeezed this much, every fixed text fits again.
constexpr int kSansSerifStretch = 92;
}  // namespace

void installSubstitutes() {
    // Liberation Sans has Arial's metrics; no free font has Arial Black's, so a heavy DejaVu Sans
    // stands in, made heavier by pixels() below.
    const auto substitute = [](const QString &family, const char *first, const char *second) {
        QFont::insertSubstitutions(family, QStringList() << QString::fromLatin1(first) << QString::fromLatin1(second));
    };
    substitute(kSansSerif, "Liberation Sans", "DejaVu Sans");
    substitute(QStringLiteral("Arial"), "Liberation Sans", "DejaVu Sans");
    substitute(kArialBlack, "DejaVu Sans", "Liberation Sans");
}

QFont pixels(const QString &family, int pixelSize, bool bold, bool italic) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setItalic(italic);
    if (family == kSansSerif) f.setStretch(kSansSerifStretch);
    if (family == kArialBlack) f.setWeight(QFont::Black);
    else if (bold) f.setWeight(QFont::Bold);
    return f;
}

QFont windowFont() { return pixels(kSansSerif, 11); }

}  // namespace dz::fonts
