#pragma once

#include <windows.h>

namespace forms::win32 {

// An icon drawn from XPM image data ("None" pixels transparent), at the image's own size.
// The caller owns the icon (DestroyIcon). Returns nullptr for data it cannot read.
HICON CreateIconFromXpm(const char* const* xpm);

} // namespace forms::win32
