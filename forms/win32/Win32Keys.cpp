// Keys and typed characters: what a WM_CHAR types, as KeyPress sees it, and the keys the dialog
// manager would otherwise take (Enter, Escape) or that press a button.
#include "Win32Form.h"

#include <commctrl.h>

#include <utility>

namespace forms::win32 {

namespace {

// The edit control's own shortcuts, as the control characters Ctrl and a letter make: select
// all (Ctrl+A), copy (C), paste (V), cut (X) and undo (Z).
bool isEditingShortcut(WPARAM character) {
    switch (character) {
    case 0x01:
    case 0x03:
    case 0x16:
    case 0x18:
    case 0x1a:
        return true;
    default:
        return false;
    }
}

// Whether a WM_CHAR is typing, which KeyPress sees: printable characters and Backspace, Enter
// and Escape; with Ctrl held, every character but the editing shortcuts, for what the edit
// control makes of them is typing too (Ctrl+H is Backspace, Ctrl+Backspace types 127 and
// Ctrl+Enter 10).
bool isTyping(WPARAM character) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (ctrl)
        return !isEditingShortcut(character);
    return character == VK_BACK || character == VK_RETURN || character == VK_ESCAPE ||
           (character >= 0x20 && character != 0x7f);
}

bool isKeyDown(LPARAM lParam, WPARAM key) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    return message && message->message == WM_KEYDOWN && message->wParam == key;
}

} // namespace

std::optional<LRESULT> Win32Form::HandleKeyMessage(Win32Control& control, UINT message,
                                                   WPARAM wParam, LPARAM lParam) {
    HWND hwnd = control.Hwnd();
    const ControlKind kind = control.Spec().kind;
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter and Escape reach the text box as characters, for its KeyPress; Enter presses
        // the focused push button.
        LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
        if (kind == ControlKind::TextBox &&
            (isKeyDown(lParam, VK_RETURN) || isKeyDown(lParam, VK_ESCAPE)))
            code |= DLGC_WANTMESSAGE;
        if (kind == ControlKind::CommandButton && isKeyDown(lParam, VK_RETURN))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (kind == ControlKind::CommandButton && wParam == VK_RETURN) {
            SendMessageW(hwnd, BM_CLICK, 0, 0);
            return 0;
        }
        return std::nullopt;
    case WM_CHAR:
        if (kind == ControlKind::TextBox)
            return TypedCharacter(control, wParam, lParam);
        if (kind == ControlKind::CommandButton && wParam == VK_RETURN)
            return 0;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

LRESULT Win32Form::TypedCharacter(Win32Control& control, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = control.Hwnd();
    if (!isTyping(wParam)) {
        highSurrogate_ = 0;
        return DefSubclassProc(hwnd, WM_CHAR, wParam, lParam);
    }
    // A character beyond U+FFFF comes as a pair of surrogates; KeyPress sees it once, whole.
    const auto unit = static_cast<wchar_t>(wParam);
    const wchar_t high = std::exchange(highSurrogate_, 0);
    if (high && IS_LOW_SURROGATE(unit))
        return RaiseTyped(control, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), lParam);
    if (high)
        RaiseTyped(control, high, lParam);
    if (IS_HIGH_SURROGATE(unit)) {
        highSurrogate_ = unit;
        return 0;
    }
    return RaiseTyped(control, unit, lParam);
}

LRESULT Win32Form::RaiseTyped(Win32Control& control, char32_t character, LPARAM lParam) {
    HWND hwnd = control.Hwnd();
    int code = static_cast<int>(character);
    RaiseKeyPress(control.Id(), code);
    if (code <= 0 || !IsWindow(hwnd))
        return 0;
    // The edit control takes the character as UTF-16, a pair of WM_CHARs beyond U+FFFF.
    const auto typed = static_cast<char32_t>(code);
    if (typed < 0x10000)
        return DefSubclassProc(hwnd, WM_CHAR, typed, lParam);
    DefSubclassProc(hwnd, WM_CHAR, 0xD800 + ((typed - 0x10000) >> 10), lParam);
    return DefSubclassProc(hwnd, WM_CHAR, 0xDC00 + ((typed - 0x10000) & 0x3FF), lParam);
}

} // namespace forms::win32
