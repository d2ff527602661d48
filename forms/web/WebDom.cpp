#include "WebDom.h"

#include "WebForm.h"

#include "../table/FormSpec.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(void, forms_attach_window, (const char* name, const char* caption, int click, int change,
                                  int focus, int key), {
    Module.forms.attachWindow(UTF8ToString(name), UTF8ToString(caption),
                              {click, change, focus, key});
});
EM_JS(int, forms_attach, (const char* kind, const char* name), {
    return Module.forms.attach(UTF8ToString(kind), UTF8ToString(name));
});
EM_JS(void, forms_ready, (int first), { Module.forms.ready(first); });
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
    // The page sends its events by these numbers.
    using Event = WebForm::PageEvent;
    forms_attach_window(z(name).c_str(), z(caption).c_str(), static_cast<int>(Event::Click),
                        static_cast<int>(Event::Change), static_cast<int>(Event::Focus),
                        static_cast<int>(Event::Key));
}

int Attach(const ControlSpec& spec) {
    return forms_attach(z(KindName(spec.kind)).c_str(), DisplayName(spec).c_str());
}

void Ready(int first) {
    forms_ready(first);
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
