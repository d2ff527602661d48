/*
 * Builds an Arial font at a fractional point size, bold or not.
 */
#include "QtFont.h"

namespace forms::qt {

QFont ArialFont(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace forms::qt
