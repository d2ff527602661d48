#pragma once

#include "FocusableControl.h"

#include <string>
#include <string_view>

namespace forms {

// A push button: raises Click.
class CommandButton final : public FocusableControl {
public:
    using FocusableControl::FocusableControl;
    std::string Caption() const { return Native().Caption(); }
    void SetCaption(std::string_view caption) { Native().SetCaption(caption); }
};

} // namespace forms
