#pragma once

#include "ControlKind.h"

namespace forms {

enum class Event { Click, GotFocus, KeyPress };

// Which events a control of each kind raises: labels and frames take neither clicks nor the
// focus, and only a text box takes typing.
constexpr bool TakesFocus(ControlKind kind) {
    return kind != ControlKind::Label && kind != ControlKind::Frame;
}

constexpr bool Raises(ControlKind kind, Event event) {
    switch (event) {
    case Event::Click:
        return kind == ControlKind::CommandButton || kind == ControlKind::CheckBox ||
               kind == ControlKind::OptionButton;
    case Event::GotFocus:
        return TakesFocus(kind);
    case Event::KeyPress:
        return kind == ControlKind::TextBox;
    }
    return false;
}

} // namespace forms
