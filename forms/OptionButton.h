#pragma once

#include "Control.h"
#include "WithCaption.h"
#include "WithFocus.h"
#include "WithValue.h"

namespace forms {

// One of a control array of exclusive options; becoming the selected one raises Click.
class OptionButton final : public WithValue<WithCaption<WithFocus<Control>>> {
public:
    using WithValue::WithValue;
};

} // namespace forms
