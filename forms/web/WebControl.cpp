#include "WebControl.h"

#include "WebDom.h"

namespace forms::web {

std::string WebControl::Caption() const {
    return dom::Caption(Handle());
}

void WebControl::SetCaption(std::string_view caption) {
    dom::SetCaption(Handle(), caption);
}

bool WebControl::Value() const {
    return dom::Checked(Handle());
}

void WebControl::SetValue(bool value) {
    // The page raises no change event for a change made by code; the form reports it.
    if (spec_.kind == ControlKind::CheckBox || spec_.kind == ControlKind::OptionButton)
        dom::SetChecked(Handle(), value);
}

bool WebControl::Enabled() const {
    return dom::Enabled(Handle());
}

void WebControl::SetEnabled(bool enabled) {
    dom::SetEnabled(Handle(), enabled);
}

bool WebControl::Locked() const {
    return dom::Locked(Handle());
}

void WebControl::SetLocked(bool locked) {
    dom::SetLocked(Handle(), locked);
}

int WebControl::MaxLength() const {
    return dom::MaxLength(Handle());
}

void WebControl::SetMaxLength(int length) {
    dom::SetMaxLength(Handle(), length);
}

void WebControl::SetFocus() {
    dom::Focus(Handle());
}

} // namespace forms::web
