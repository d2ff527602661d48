#include "WebControl.h"

#include "WebDom.h"

namespace forms::web {

std::string WebControl::Caption() const {
    return dom::Caption(handle_);
}

void WebControl::SetCaption(std::string_view caption) {
    dom::SetCaption(handle_, caption);
}

bool WebControl::Value() const {
    return dom::Checked(handle_);
}

void WebControl::SetValue(bool value) {
    // The page raises no change event for a change made by code; the desktop raises Click.
    if (spec_.kind != ControlKind::CheckBox && spec_.kind != ControlKind::OptionButton)
        return;
    if (Value() == value)
        return;
    dom::SetChecked(handle_, value);
    changed_(*this);
}

bool WebControl::Enabled() const {
    return dom::Enabled(handle_);
}

void WebControl::SetEnabled(bool enabled) {
    dom::SetEnabled(handle_, enabled);
}

bool WebControl::Locked() const {
    return dom::Locked(handle_);
}

void WebControl::SetLocked(bool locked) {
    dom::SetLocked(handle_, locked);
}

int WebControl::MaxLength() const {
    return dom::MaxLength(handle_);
}

void WebControl::SetMaxLength(int length) {
    dom::SetMaxLength(handle_, length);
}

void WebControl::SetFocus() {
    dom::Focus(handle_);
}

} // namespace forms::web
