#pragma once

#include "../table/ControlSpec.h"

#include <windows.h>

#include <span>
#include <string_view>
#include <vector>

namespace forms::win32 {

// Moves each label that names a control to just before that control in creation order.
void PlaceLabelsBeforeTheirControls(std::span<const ControlSpec> controls,
                                    std::vector<const ControlSpec*>& ordered);

// Gives a control an accessible description, what a screen reader says after its name (Dynamic
// Annotation). Where the system lacks the service, the control simply has none. The first call
// starts COM, so a form describes its controls only once a screen reader asks (WM_GETOBJECT).
void Describe(HWND control, std::string_view description);
// Drops what Describe gave a control that is going away.
void ForgetDescription(HWND control);

} // namespace forms::win32
