// The order Tab walks the controls in: Windows takes it from the order of creation.
#include "Win32Form.h"

#include "../table/Event.h"
#include "Win32Accessibility.h"

#include <algorithm>

namespace forms::win32 {

std::vector<const ControlSpec*> Win32Form::CreationOrder() const {
    // Windows orders the dialog keys by creation, so the controls are made in tab index order;
    // a group box made before its contents also lies below them.
    std::vector<const ControlSpec*> ordered;
    for (const auto& control : Spec().controls)
        ordered.push_back(&control);
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const ControlSpec* a, const ControlSpec* b) { return a->tabIndex < b->tabIndex; });
    PlaceLabelsBeforeTheirControls(Spec().controls, ordered);
    return ordered;
}

void Win32Form::FocusFirstControl() {
    // The first control in tab index order that takes the focus has it at the start.
    if (ControlOf(GetFocus()))
        return;
    const auto first = std::find_if(controls_.begin(), controls_.end(), [](const auto& c) {
        return TakesFocus(c->Spec().kind) && IsWindowEnabled(c->Hwnd());
    });
    if (first != controls_.end())
        ::SetFocus((*first)->Hwnd());
}

} // namespace forms::win32
