#pragma once

#include "FocusableControl.h"

#include <string>
#include <string_view>

namespace forms {

// Checked or not; every change, by the user or by code, raises Click.
class CheckBox final : public FocusableControl {
public:
    using FocusableControl::FocusableControl;
    std::string Caption() const { return Native().Caption(); }
    void SetCaption(std::string_view caption) { Native().SetCaption(caption); }
    bool Value() const { return Native().Value(); }
    void SetValue(bool value) { Native().SetValue(value); }
};

} // namespace forms
