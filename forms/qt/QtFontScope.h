#pragma once

#include <QFont>

namespace forms::qt {

// While a QtFontScope lives, the application font is one the form shows.
//
// A QLineEdit lays out its text with the application font in its constructor, before its own font
// applies; with any other font that loads and sets up a font the window never shows. Restored on
// destruction, so message boxes and tooltips keep the application font.
class QtFontScope {
public:
    QtFontScope(double points, bool bold);
    ~QtFontScope();
    QtFontScope(const QtFontScope&) = delete;
    QtFontScope& operator=(const QtFontScope&) = delete;

private:
    QFont saved_;
};

} // namespace forms::qt
