#pragma once

#include "Control.h"

#include <string>
#include <string_view>

namespace forms {

// Static text; its caption may name the control it stands for.
class Label final : public Control {
public:
    using Control::Control;
    std::string Caption() const { return Native().Caption(); }
    void SetCaption(std::string_view caption) { Native().SetCaption(caption); }
};

} // namespace forms
