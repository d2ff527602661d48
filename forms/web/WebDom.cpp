#include "WebDom.h"

#include "../table/FormSpec.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// clang-format off
EM_JS(void, forms_attach_window, (const char* name, const char* caption), {
    Module.forms.attachWindow(UTF8ToString(name), UTF8ToString(caption));
});
EM_JS(int, forms_attach, (const char* kind, const char* name), {
    return Module.forms.attach(UTF8ToString(kind), UTF8ToString(name));
});
EM_JS(void, forms_ready, (int first), { Module.forms.ready(first); });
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
EM_JS(void, forms_close, (const char* caption), { Module.forms.close(UTF8ToString(caption)); });
EM_ASYNC_JS(void, forms_message, (const char* prompt, int critical, const char* title), {
    await Module.forms.message(UTF8ToString(prompt), !!critical, UTF8ToString(title));
});
EM_JS(void, forms_beep, (), { Module.forms.beep(); });
// clang-format on

namespace forms::web::dom {

namespace {

// The table's texts are views; the page wants them terminated.
std::string z(std::string_view text) {
    return std::string(text);
}

// The page knows the kinds by these names.
std::string_view KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return "Label";
    case ControlKind::Frame:
        return "Frame";
    case ControlKind::CommandButton:
        return "CommandButton";
    case ControlKind::CheckBox:
        return "CheckBox";
    case ControlKind::OptionButton:
        return "OptionButton";
    case ControlKind::TextBox:
        return "TextBox";
    }
    return "";
}

} // namespace

void AttachWindow(std::string_view name, std::string_view caption) {
    forms_attach_window(z(name).c_str(), z(caption).c_str());
}

int Attach(const ControlSpec& spec) {
    return forms_attach(z(KindName(spec.kind)).c_str(), DisplayName(spec).c_str());
}

void Ready(int first) {
    forms_ready(first);
}

std::string Caption(int handle) {
    const std::unique_ptr<char, decltype(&std::free)> text(forms_caption(handle), &std::free);
    return text.get();
}

void SetCaption(int handle, std::string_view caption) {
    forms_set_caption(handle, z(caption).c_str());
}

bool Checked(int handle) {
    return forms_checked(handle) != 0;
}

void SetChecked(int handle, bool value) {
    forms_set_checked(handle, value);
}

bool Enabled(int handle) {
    return forms_enabled(handle) != 0;
}

void SetEnabled(int handle, bool enabled) {
    forms_set_enabled(handle, enabled);
}

bool Locked(int handle) {
    return forms_locked(handle) != 0;
}

void SetLocked(int handle, bool locked) {
    forms_set_locked(handle, locked);
}

int MaxLength(int handle) {
    return forms_max_length(handle);
}

void SetMaxLength(int handle, int length) {
    forms_set_max_length(handle, length);
}

void Focus(int handle) {
    forms_focus(handle);
}

void Close(std::string_view caption) {
    forms_close(z(caption).c_str());
}

void ShowMessage(const Message& message) {
    forms_message(message.prompt.c_str(), message.style == MsgBoxStyle::Critical,
                  message.title.c_str());
}

void Beep() {
    forms_beep();
}

} // namespace forms::web::dom
