#include "WebDom.h"

#include "../Language.h"
#include "../table/FormSpec.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// clang-format off
EM_JS(void, forms_create_window, (const char* caption, const char* language, int width, int height,
                                 double points), {
    Module.forms.createWindow(UTF8ToString(caption), UTF8ToString(language), width, height,
                              points);
});
EM_JS(int, forms_create, (int kind, const char* name, int index, const char* caption, int left,
                          int top, int width, int height, double points, int bold,
                          const char* toolTip, const char* description, const char* labelFor,
                          int value, int enabled, int locked, int maxLength, int centred), {
    return Module.forms.create(kind, UTF8ToString(name), index, UTF8ToString(caption), left, top,
                               width, height, points, !!bold, UTF8ToString(toolTip),
                               UTF8ToString(description), UTF8ToString(labelFor), !!value,
                               !!enabled, !!locked,
                               maxLength, !!centred);
});
EM_JS(void, forms_place, (int handle, int container), { Module.forms.place(handle, container); });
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
EM_JS(void, forms_close, (const char* ended, const char* again), {
    Module.forms.close(UTF8ToString(ended), UTF8ToString(again));
});
EM_ASYNC_JS(void, forms_message, (const char* prompt, int critical, const char* title,
                                  const char* ok), {
    await Module.forms.message(UTF8ToString(prompt), !!critical, UTF8ToString(title),
                               UTF8ToString(ok));
});
// The browser's languages, most wanted first, one a line.
EM_JS(char*, forms_languages, (), {
    // Node.js, which runs the test programs, may have no navigator.
    const known = typeof navigator === 'undefined' ? []
                                                   : navigator.languages || [navigator.language];
    const text = known.filter(Boolean).join('\n');
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, forms_beep, (), { Module.forms.beep(); });
// clang-format on

namespace forms::web::dom {

namespace {
// The table's texts are views; the page wants them terminated.
std::string z(std::string_view text) {
    return std::string(text);
}
} // namespace

void CreateWindow(std::string_view caption, int width, int height, double points) {
    forms_create_window(z(Tr(caption)).c_str(), LanguageTag().c_str(), width, height, points);
}

int Create(const ControlSpec& spec) {
    return forms_create(static_cast<int>(spec.kind), z(spec.name).c_str(), spec.index,
                        z(Tr(spec.caption)).c_str(), ToPixels(spec.left), ToPixels(spec.top),
                        ToPixels(spec.width), ToPixels(spec.height), spec.fontSize, spec.bold,
                        z(Tr(spec.toolTip)).c_str(), z(Tr(spec.description)).c_str(),
                        z(spec.labelFor).c_str(), spec.value, spec.enabled, spec.locked,
                        spec.maxLength, spec.centred);
}

void Place(int handle, int container) {
    forms_place(handle, container);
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
    const std::string_view name = Tr(caption);
    forms_close(TrFormat("%s has ended.", name).c_str(), TrFormat("Start %s again", name).c_str());
}

void ShowMessage(const Message& message) {
    forms_message(message.prompt.c_str(), message.style == MsgBoxStyle::Critical,
                  message.title.c_str(), z(Tr(N_("OK"))).c_str());
}

void Beep() {
    forms_beep();
}

std::vector<std::string> Languages() {
    const std::unique_ptr<char, decltype(&std::free)> text(forms_languages(), &std::free);
    std::vector<std::string> languages;
    std::string_view rest(text.get());
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        languages.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return languages;
}

} // namespace forms::web::dom
