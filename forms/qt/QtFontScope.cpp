#include "QtFontScope.h"

#include "QtFont.h"

#include <QApplication>

namespace forms::qt {

QtFontScope::QtFontScope(double formPoints) : saved_(QApplication::font()) {
    QApplication::setFont(ArialFont(formPoints, false));
}

QtFontScope::~QtFontScope() {
    QApplication::setFont(saved_);
}

} // namespace forms::qt
