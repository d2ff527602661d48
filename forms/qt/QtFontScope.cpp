/*
 * Sets the application font to a form's Arial for the scope's lifetime.
 */
#include "QtFontScope.h"

#include "QtFont.h"

#include <QApplication>

namespace forms::qt {

QtFontScope::QtFontScope(double points, bool bold) : saved_(QApplication::font()) {
    QApplication::setFont(ArialFont(points, bold));
}

QtFontScope::~QtFontScope() {
    // Puts back the font saved on construction.
    QApplication::setFont(saved_);
}

} // namespace forms::qt
