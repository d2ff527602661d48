// Building the controls: one standard Windows control for each row of the table, of its kind,
// and the tooltips.
#include "Win32Form.h"

#include "../Language.h"
#include "Text.h"
#include "Win32OptionFocus.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

namespace forms::win32 {

namespace {

// Child ids count up from here in creation order. The third control made gets 102, whatever its
// row in the table.
constexpr int FirstControlId = 100; // clear of IDOK and IDCANCEL, which the dialog keys send

// The window class, style and extended style that CreateWindowExW gets for one kind of control.
struct WindowKind {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

// Text boxes take their alignment and read-only state from the row. Option buttons take their tab
// stop from whether they start selected. A kind missing from the switch falls through to a plain
// static window.
WindowKind windowKind(const ControlSpec& spec) {
    switch (spec.kind) {
    case ControlKind::Label:
        return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::Frame:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::CommandButton:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::CheckBox:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::OptionButton:
        return {L"BUTTON", BS_AUTORADIOBUTTON | OptionTabStop(spec), 0};
    case ControlKind::TextBox:
        return {L"EDIT",
                static_cast<DWORD>(ES_AUTOHSCROLL | WS_TABSTOP |
                                   (spec.centred ? ES_CENTER : ES_LEFT) |
                                   (spec.locked ? ES_READONLY : 0)),
                WS_EX_CLIENTEDGE};
    }
    return {L"STATIC", 0, 0};
}

} // namespace

// Controls are made in CreationOrder, so the dialog keys follow tab index. The previous row is
// passed to GroupStyle, so that the later options of one array join the group of the first.
void Win32Form::CreateControls() {
    const auto& controls = Spec().controls;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const ControlSpec* previous = nullptr;
    int id = FirstControlId;
    for (const ControlSpec* spec : CreationOrder()) {
        const WindowKind kind = windowKind(*spec);
        const DWORD style = WS_CHILD | WS_VISIBLE | kind.style | GroupStyle(previous, *spec) |
                            (spec->enabled ? 0 : WS_DISABLED);
        // Controls start at zero size at the origin; Layout places and sizes them afterwards.
        HWND hwnd = CreateWindowExW(
            kind.exStyle, kind.windowClass, Widen(Tr(spec->caption)).c_str(), style, 0, 0, 0, 0,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        if (!hwnd)
            throw std::runtime_error("cannot create control " + DisplayName(*spec));
        // CreationOrder holds pointers into the table, so the subtraction gives the row's index. A
        // control made first from row 4 still gets id 4, which is its slot in byId_, sized to the
        // table in the constructor.
        const auto controlId = static_cast<ControlId>(spec - controls.data());
        controls_.push_back(std::make_unique<Win32Control>(controlId, *spec, hwnd));
        byId_[controlId] = controls_.back().get();
        // The automatic buttons start checked or not from the row's value. Other kinds have no
        // check state.
        if (spec->kind == ControlKind::CheckBox || spec->kind == ControlKind::OptionButton)
            SendMessageW(hwnd, BM_SETCHECK, spec->value ? BST_CHECKED : BST_UNCHECKED, 0);
        previous = spec;
    }
}

// One tooltip window serves every control, made only when the first control with a tooltip is
// reached.
void Win32Form::AddToolTips() {
    for (const auto& control : controls_) {
        const ControlSpec& spec = control->Spec();
        if (spec.toolTip.empty())
            continue;
        if (!toolTips_)
            toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
        std::wstring text = Widen(Tr(spec.toolTip));
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // With TTF_IDISHWND, uId is the control's window. TTF_SUBCLASS lets the tooltip watch that
        // window's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(control->Hwnd());
        tool.lpszText = text.data();
        SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

} // namespace forms::win32
