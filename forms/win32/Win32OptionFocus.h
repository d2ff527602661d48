#pragma once

#include "../table/ControlSpec.h"

#include <windows.h>

namespace forms::win32 {

// The tab stop style of an option button as it is created.
DWORD OptionTabStop(const ControlSpec& spec);
// WS_GROUP, unless the control continues the option array made just before it.
DWORD GroupStyle(const ControlSpec* previous, const ControlSpec& spec);

} // namespace forms::win32
