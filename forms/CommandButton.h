#pragma once

#include "Control.h"
#include "WithCaption.h"
#include "WithFocus.h"

namespace forms {

// A push button: raises Click.
class CommandButton final : public WithCaption<WithFocus<Control>> {
public:
    using WithCaption::WithCaption;
};

} // namespace forms
