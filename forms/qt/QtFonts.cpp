/*
 * Keeps the application font at regular Arial of the form's size while alive, then restores it;
 * Arial builds the form's fonts.
 */
#include "QtFonts.h"

#include <QApplication>

namespace forms::qt {

QtFonts::QtFonts(double formPoints) : saved_(QApplication::font()) {
    QApplication::setFont(Arial(formPoints, false));
}

QtFonts::~QtFonts() {
    QApplication::setFont(saved_);
}

QFont QtFonts::Arial(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace forms::qt
