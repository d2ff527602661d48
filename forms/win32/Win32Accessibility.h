#pragma once

#include "../table/ControlSpec.h"

#include <span>
#include <vector>

namespace forms::win32 {

// Moves each label that names a control to just before that control in creation order.
void PlaceLabelsBeforeTheirControls(std::span<const ControlSpec> controls,
                                    std::vector<const ControlSpec*>& ordered);

} // namespace forms::win32
