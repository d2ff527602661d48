#pragma once

#include <QFont>

namespace forms::qt {

// The font every control and the window are drawn in: Arial at the table's size.
QFont ArialFont(double points, bool bold);

} // namespace forms::qt
