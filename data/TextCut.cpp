#include "data/TextCut.h"

#include <QTextBoundaryFinder>

namespace dz {

QString cutToWidth(const QString &text, qsizetype width) {
    if (width <= 0 || text.size() <= width) return text;
    // Grapheme boundaries keep an emoji's surrogate pair and a letter with its marks together.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(width);
    const qsizetype at = finder.isAtBoundary() ? width : finder.toPreviousBoundary();
    return text.left(at < 0 ? 0 : at);
}

}  // namespace dz
