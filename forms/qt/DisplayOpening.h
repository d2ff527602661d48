#pragma once

#include <QtGlobal>

namespace forms {

// Lives while QApplication is made, which opens the display. Picks the platform plugin where the
// user has not, and turns Qt's abort when no display can be opened into one line on standard
// error and exit status 1: no core dump for a crash reporter to file. What Qt says meanwhile is
// held back and passed on once the display is open.
class DisplayOpening {
public:
    DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
    ~DisplayOpening();

private:
    QtMessageHandler previous_;
};

} // namespace forms
