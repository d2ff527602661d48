#pragma once

#include "Control.h"

namespace forms {

// A control that takes the focus: every kind but labels and frames.
class FocusableControl : public Control {
public:
    using Control::Control;

    void SetFocus() { Native().SetFocus(); }
};

} // namespace forms
