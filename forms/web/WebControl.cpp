/*
 * Implements a control's properties in the browser by calling the page's forms runtime through
 * EM_JS bridges keyed by the control's table row. Each getter asks the page afresh, so the element
 * holds the current state rather than the C++ object. Each setter writes straight through.
 * Booleans cross as ints; the JavaScript side turns them back into booleans with !!.
 */
#include "WebControl.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// The control's element in the page (forms.js), by its id, its row in the table.
// clang-format off
EM_JS(char*, forms_caption, (forms::ControlId id), {
    const text = Module.forms.caption(id);
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, forms_set_caption, (forms::ControlId id, const char* text), {
    Module.forms.setCaption(id, UTF8ToString(text));
});
// The page's answer crosses as an int; Value reads any non-zero result as checked.
EM_JS(int, forms_checked, (forms::ControlId id), { return Module.forms.checked(id); });
EM_JS(void, forms_set_checked, (forms::ControlId id, int value), {
    Module.forms.setChecked(id, !!value);
});
EM_JS(int, forms_enabled, (forms::ControlId id), { return Module.forms.enabled(id); });
EM_JS(void, forms_set_enabled, (forms::ControlId id, int value), {
    Module.forms.setEnabled(id, !!value);
});
EM_JS(int, forms_locked, (forms::ControlId id), { return Module.forms.locked(id); });
EM_JS(void, forms_set_locked, (forms::ControlId id, int value), {
    Module.forms.setLocked(id, !!value);
});
EM_JS(int, forms_max_length, (forms::ControlId id), { return Module.forms.maxLength(id); });
EM_JS(void, forms_set_max_length, (forms::ControlId id, int length), {
    Module.forms.setMaxLength(id, length);
});
EM_JS(void, forms_focus, (forms::ControlId id), { Module.forms.focus(id); });
// clang-format on

namespace forms::web {

std::string WebControl::Caption() const {
    // forms_caption returns a malloc'd UTF-8 copy. The unique_ptr frees it once it has been copied
    // into the returned std::string, and also if that copy throws.
    const std::unique_ptr<char, decltype(&std::free)> text(forms_caption(Id()), &std::free);
    return text.get();
}

void WebControl::SetCaption(std::string_view caption) {
    // A string_view need not be null-terminated, so it is copied into a temporary std::string. Its
    // c_str lives until the call returns.
    forms_set_caption(Id(), std::string(caption).c_str());
}

bool WebControl::Value() const {
    return forms_checked(Id()) != 0;
}

// For any other kind, the call leaves the page untouched.
void WebControl::SetValue(bool value) {
    // The page raises no change event for a change made by code; the form reports it.
    if (spec_.kind == ControlKind::CheckBox || spec_.kind == ControlKind::OptionButton)
        forms_set_checked(Id(), value);
}

bool WebControl::Enabled() const {
    return forms_enabled(Id()) != 0;
}

void WebControl::SetEnabled(bool enabled) {
    forms_set_enabled(Id(), enabled);
}

bool WebControl::Locked() const {
    return forms_locked(Id()) != 0;
}

void WebControl::SetLocked(bool locked) {
    forms_set_locked(Id(), locked);
}

int WebControl::MaxLength() const {
    return forms_max_length(Id());
}

void WebControl::SetMaxLength(int length) {
    forms_set_max_length(Id(), length);
}

void WebControl::SetFocus() {
    forms_focus(Id());
}

} // namespace forms::web
