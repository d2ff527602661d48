#pragma once

#include "Control.h"
#include "WithCaption.h"
#include "WithFocus.h"
#include "WithValue.h"

namespace forms {

// Checked or not; every change, by the user or by code, raises Click.
class CheckBox final : public WithValue<WithCaption<WithFocus<Control>>> {
public:
    using WithValue::WithValue;
};

} // namespace forms
