/*
 * Wraps one Win32 control window. Caption, check state, enabled state, read-only state and length
 * limit are read and written through window messages, with text converted between UTF-8 and
 * UTF-16. The table's spec supplies the kind, and operations that do not fit that kind do nothing
 * or report false.
 */
#include "Win32Control.h"

#include "Text.h"

#include <string>

namespace forms::win32 {

Win32Control::Win32Control(ControlId id, const ControlSpec& spec, HWND hwnd)
    : id_(id), spec_(spec), hwnd_(hwnd) {
    // Only a positive limit is applied, so a 0 in the table leaves the edit control's default
    // limit.
    if (spec.maxLength > 0)
        SetMaxLength(spec.maxLength);
}

bool Win32Control::Checkable() const {
    return spec_.kind == ControlKind::CheckBox || spec_.kind == ControlKind::OptionButton;
}

std::string Win32Control::Caption() const {
    const int length = GetWindowTextLengthW(hwnd_);
    // One extra character makes room for the terminating null that GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // Resizing to the count actually copied drops the null and any shortfall if the text shrank
    // meanwhile.
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
    return Narrow(text);
}

void Win32Control::SetCaption(std::string_view caption) {
    SetWindowTextW(hwnd_, Widen(caption).c_str());
}

bool Win32Control::Value() const {
    // Controls that cannot be checked always report false.
    return Checkable() && SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Control::SetValue(bool value) {
    // Windows sends no notice of a change made by code; the form reports it.
    if (!Checkable())
        return;
    SendMessageW(hwnd_, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    // The tab stop follows the new check state.
    KeepTabStop();
}

void Win32Control::KeepTabStop() {
    if (spec_.kind != ControlKind::OptionButton)
        return;
    const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
    // This option button keeps a tab stop only while it is checked.
    SetWindowLongW(hwnd_, GWL_STYLE, Value() ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

bool Win32Control::Enabled() const {
    return IsWindowEnabled(hwnd_) != FALSE;
}

void Win32Control::SetEnabled(bool enabled) {
    EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

bool Win32Control::Locked() const {
    // Only a text box can be locked; every other kind reports false.
    return spec_.kind == ControlKind::TextBox &&
           (GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0;
}

void Win32Control::SetLocked(bool locked) {
    if (spec_.kind == ControlKind::TextBox)
        SendMessageW(hwnd_, EM_SETREADONLY, locked ? TRUE : FALSE, 0);
}

void Win32Control::SetMaxLength(int length) {
    if (spec_.kind != ControlKind::TextBox)
        return;
    // A negative limit is stored as 0: for example, -5 becomes 0 and lifts the limit.
    maxLength_ = length > 0 ? length : 0;
    // 0 lifts the edit control's own limit.
    SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

// With an lParam of TRUE, wParam is the handle of the control to focus rather than a direction.
void Win32Control::SetFocus() {
    // Through the dialog manager, which also moves the default button's border along.
    SendMessageW(GetParent(hwnd_), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hwnd_), TRUE);
}

} // namespace forms::win32
