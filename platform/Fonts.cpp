#include "platform/Fonts.h"

#include <QStringList>

namespace dz::fonts {

namespace {
const QString kArialBlack = QStringLiteral("Arial Black");
}

void installSubstitutes() {
    // Liberation Sans has Arial's metrics; no free font has Arial Black's, so a heavy DejaVu Sans
    // stands in, made heavier by pixels() below.
    const auto substitute = [](const QString &family, const char *first, const char *second) {
        QFont::insertSubstitutions(family, QStringList() << QString::fromLatin1(first) << QString::fromLatin1(second));
    };
    substitute(QStringLiteral("MS Sans Serif"), "Liberation Sans", "DejaVu Sans");
    substitute(QStringLiteral("Arial"), "Liberation Sans", "DejaVu Sans");
    substitute(kArialBlack, "DejaVu Sans", "Liberation Sans");
}

QFont pixels(const QString &family, int pixelSize, bool bold, bool italic) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setItalic(italic);
    if (family == kArialBlack) f.setWeight(QFont::Black);
    else if (bold) f.setWeight(QFont::Bold);
    return f;
}

QFont windowFont() { return pixels(QStringLiteral("MS Sans Serif"), 11); }

}  // namespace dz::fonts
