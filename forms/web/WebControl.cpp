#include "WebControl.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// The control's element in the page (forms.js), by its handle.
// clang-format off
EM_JS(char*, forms_caption, (int handle), {
    const text = Module.forms.caption(handle);
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, forms_set_caption, (int handle, const char* text), {
    Module.forms.setCaption(handle, UTF8ToString(text));
});
EM_JS(int, forms_checked, (int handle), { return Module.forms.checked(handle); });
EM_JS(void, forms_set_checked, (int handle, int value), {
    Module.forms.setChecked(handle, !!value);
});
EM_JS(int, forms_enabled, (int handle), { return Module.forms.enabled(handle); });
EM_JS(void, forms_set_enabled, (int handle, int value), {
    Module.forms.setEnabled(handle, !!value);
});
EM_JS(int, forms_locked, (int handle), { return Module.forms.locked(handle); });
EM_JS(void, forms_set_locked, (int handle, int value), {
    Module.forms.setLocked(handle, !!value);
});
EM_JS(int, forms_max_length, (int handle), { return Module.forms.maxLength(handle); });
EM_JS(void, forms_set_max_length, (int handle, int length), {
    Module.forms.setMaxLength(handle, length);
});
EM_JS(void, forms_focus, (int handle), { Module.forms.focus(handle); });
// clang-format on

namespace forms::web {

std::string WebControl::Caption() const {
    const std::unique_ptr<char, decltype(&std::free)> text(forms_caption(Handle()), &std::free);
    return text.get();
}

void WebControl::SetCaption(std::string_view caption) {
    forms_set_caption(Handle(), std::string(caption).c_str());
}

bool WebControl::Value() const {
    return forms_checked(Handle()) != 0;
}

void WebControl::SetValue(bool value) {
    // The page raises no change event for a change made by code; the form reports it.
    if (spec_.kind == ControlKind::CheckBox || spec_.kind == ControlKind::OptionButton)
        forms_set_checked(Handle(), value);
}

bool WebControl::Enabled() const {
    return forms_enabled(Handle()) != 0;
}

void WebControl::SetEnabled(bool enabled) {
    forms_set_enabled(Handle(), enabled);
}

bool WebControl::Locked() const {
    return forms_locked(Handle()) != 0;
}

void WebControl::SetLocked(bool locked) {
    forms_set_locked(Handle(), locked);
}

int WebControl::MaxLength() const {
    return forms_max_length(Handle());
}

void WebControl::SetMaxLength(int length) {
    forms_set_max_length(Handle(), length);
}

void WebControl::SetFocus() {
    forms_focus(Handle());
}

} // namespace forms::web
