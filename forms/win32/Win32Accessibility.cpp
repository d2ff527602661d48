// What assistive technology is told: a label names its control.
#include "Win32Accessibility.h"

#include <algorithm>

namespace forms::win32 {

void PlaceLabelsBeforeTheirControls(std::span<const ControlSpec> controls,
                                    std::vector<const ControlSpec*>& ordered) {
    // Windows' accessibility names a control by the static text just before it, and labels take
    // no part in the dialog keys, so a label goes right before the control it names.
    for (const ControlSpec& control : controls) {
        const ControlSpec* label = &control;
        if (label->kind != ControlKind::Label || label->labelFor.empty())
            continue;
        std::erase(ordered, label);
        const auto target = std::find_if(ordered.begin(), ordered.end(), [&](const auto* c) {
            return c->name == label->labelFor && c->index == NoIndex;
        });
        ordered.insert(target, label);
    }
}

} // namespace forms::win32
