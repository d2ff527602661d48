#pragma once

#include <QFont>

namespace forms::qt {

// The fonts a form is built with: Arial at the table's point sizes.
//
// While a QtFonts lives, the application font is the form's own. A QLineEdit lays out its text
// with the application font in its constructor, before its own font applies; with the default
// application font that loads and sets up a font the window never shows. Restored on
// destruction, so message boxes and tooltips keep the application font.
class QtFonts {
public:
    explicit QtFonts(double formPoints);
    ~QtFonts();
    QtFonts(const QtFonts&) = delete;
    QtFonts& operator=(const QtFonts&) = delete;

    static QFont Arial(double points, bool bold);

private:
    QFont saved_;
};

} // namespace forms::qt
