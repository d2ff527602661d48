#pragma once

#include "Control.h"
#include "WithCaption.h"

namespace forms {

// A captioned box around other controls.
class Frame final : public WithCaption<Control> {
public:
    using WithCaption::WithCaption;
};

} // namespace forms
