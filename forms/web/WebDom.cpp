#include "WebDom.h"

#include "../FormSpec.h"

#include <emscripten.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

// clang-format off
EM_JS(void, forms_create_window, (const char* caption, int width, int height, double points), {
    Module.forms.createWindow(UTF8ToString(caption), width, height, points);
});
EM_JS(int, forms_create, (const char* spec), {
    return Module.forms.create(JSON.parse(UTF8ToString(spec)));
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

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 as it is.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(c));
            quoted += escape.data();
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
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

void CreateWindow(std::string_view caption, int width, int height, double points) {
    forms_create_window(z(caption).c_str(), width, height, points);
}

int Create(const ControlSpec& spec, FlowPlace place) {
    std::string json = "{";
    const auto field = [&json](std::string_view name) {
        if (json.size() > 1)
            json += ',';
        json += Quoted(name) + ':';
    };
    const auto text = [&](std::string_view name, std::string_view value) {
        field(name);
        json += Quoted(value);
    };
    const auto number = [&](std::string_view name, double value) {
        field(name);
        std::ostringstream out;
        out << value;
        json += out.str();
    };
    const auto flag = [&](std::string_view name, bool value) {
        field(name);
        json += value ? "true" : "false";
    };
    text("kind", KindName(spec.kind));
    text("name", spec.name);
    number("index", spec.index);
    text("caption", spec.caption);
    number("left", ToPixels(spec.left));
    number("top", ToPixels(spec.top));
    number("width", ToPixels(spec.width));
    number("height", ToPixels(spec.height));
    number("row", place.row);
    number("column", place.column);
    number("points", spec.fontSize);
    flag("bold", spec.bold);
    text("toolTip", spec.toolTip);
    text("description", spec.description);
    text("labelFor", spec.labelFor);
    flag("value", spec.value);
    flag("enabled", spec.enabled);
    flag("locked", spec.locked);
    number("maxLength", spec.maxLength);
    flag("centred", spec.centred);
    flag("numericKeypad", spec.numericKeypad);
    json += '}';
    return forms_create(json.c_str());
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
