#pragma once

#include "NativeControl.h"

namespace forms {

// A handle on one control of a form; each kind's handle (Label, CheckBox, TextBox ...) adds the
// properties that kind has, so that using one it lacks does not compile. Handles are cheap
// copies and stay valid as long as the form.
class Control {
public:
    explicit Control(NativeControl& native) : native_(&native) {}

    bool Enabled() const { return native_->Enabled(); }
    void SetEnabled(bool enabled) { native_->SetEnabled(enabled); }

protected:
    NativeControl& Native() const { return *native_; }

private:
    NativeControl* native_;
};

} // namespace forms
