#pragma once

#include <QFont>

namespace forms::qt {

// While a QtFontScope lives, the application font is the form's own.
//
// A QLineEdit lays out its text with the application font in its constructor, before its own font
// applies; with the default application font that loads and sets up a font the window never
// shows. Restored on destruction, so message boxes and tooltips keep the application font.
class QtFontScope {
public:
    explicit QtFontScope(double formPoints);
    ~QtFontScope();
    QtFontScope(const QtFontScope&) = delete;
    QtFontScope& operator=(const QtFontScope&) = delete;

private:
    QFont saved_;
};

} // namespace forms::qt
