#pragma once

class QWidget;

namespace forms::qt {

// Makes assistive technology see a form's top-level widget as a window.
void MarkFormWindow(QWidget& window);

} // namespace forms::qt
