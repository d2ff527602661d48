#pragma once

#include "FocusableControl.h"

#include <string>
#include <string_view>

namespace forms {

// One of a control array of exclusive options; becoming the selected one raises Click.
class OptionButton final : public FocusableControl {
public:
    using FocusableControl::FocusableControl;
    std::string Caption() const { return Native().Caption(); }
    void SetCaption(std::string_view caption) { Native().SetCaption(caption); }
    bool Value() const { return Native().Value(); }
    void SetValue(bool value) { Native().SetValue(value); }
};

} // namespace forms
