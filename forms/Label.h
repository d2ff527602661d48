#pragma once

#include "Control.h"
#include "WithCaption.h"

namespace forms {

// Static text; its caption may name the control it stands for.
class Label final : public WithCaption<Control> {
public:
    using WithCaption::WithCaption;
};

} // namespace forms
