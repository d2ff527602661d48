#include "Win32Form.h"

#include "../Event.h"

#include "Dpi.h"
#include "MessageLoop.h"
#include "Text.h"
#include "XpmIcon.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace forms::win32 {

namespace {

constexpr DWORD WindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD WindowExStyle = 0;
constexpr int FirstControlId = 100; // clear of IDOK and IDCANCEL, which the dialog keys send

// A dialog template with no controls: the form creates its own, in tab index order.
struct alignas(4) EmptyDialog {
    DLGTEMPLATE header{WindowStyle, WindowExStyle, 0, 0, 0, 0, 0};
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

struct WindowKind {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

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
        // The selected option of a group is its tab stop; ReportOptions keeps that so.
        return {L"BUTTON", static_cast<DWORD>(BS_AUTORADIOBUTTON | (spec.value ? WS_TABSTOP : 0)),
                0};
    case ControlKind::TextBox:
        return {L"EDIT",
                static_cast<DWORD>(ES_AUTOHSCROLL | WS_TABSTOP |
                                   (spec.centred ? ES_CENTER : ES_LEFT) |
                                   (spec.locked ? ES_READONLY : 0)),
                WS_EX_CLIENTEDGE};
    }
    return {L"STATIC", 0, 0};
}

// The character a WM_CHAR types, as the code a KeyPress handler sees: printable characters and
// Backspace, Enter and Escape. Control shortcuts (Ctrl+C is 3, Ctrl+H is 8 ...) are not typing.
bool isTyping(WPARAM character) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (ctrl)
        return false;
    return character == VK_BACK || character == VK_RETURN || character == VK_ESCAPE ||
           (character >= 0x20 && character != 0x7f);
}

bool isKeyDown(LPARAM lParam, WPARAM key) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    return message && message->message == WM_KEYDOWN && message->wParam == key;
}

} // namespace

Win32Form::Win32Form(const FormSpec& spec) : Form(spec), byId_(spec.controls.size()) {
    static const EmptyDialog dialog{};
    HINSTANCE instance = GetModuleHandleW(nullptr);
    window_ = CreateDialogIndirectParamW(instance, &dialog.header, nullptr, &DialogProc,
                                         reinterpret_cast<LPARAM>(this));
    if (!window_)
        throw std::runtime_error("cannot create the window");
    RegisterFormWindow(window_);
    SetWindowTextW(window_, Widen(spec.caption).c_str());

    if (spec.icon) {
        icon_.reset(CreateIconFromXpm(spec.icon));
        smallIcon_.reset(
            static_cast<HICON>(CopyImage(icon_.get(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                         GetSystemMetrics(SM_CYSMICON), 0)));
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    }

    CreateControls();
    AddToolTips();
    Layout(DpiOfWindow(window_));
}

Win32Form::~Win32Form() {
    // Tearing the window down moves the focus about; no handler may hear of it.
    MarkUnloaded();
    destroying_ = true;
    if (window_)
        DestroyWindow(window_);
}

void Win32Form::CreateControls() {
    // Windows orders the dialog keys by creation, so the controls are made in tab index order;
    // a group box made before its contents also lies below them.
    const auto& controls = Spec().controls;
    std::vector<const ControlSpec*> ordered;
    for (const auto& control : controls)
        ordered.push_back(&control);
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const ControlSpec* a, const ControlSpec* b) { return a->tabIndex < b->tabIndex; });
    // A label goes right before the control it names: Windows' accessibility names a control by
    // the static text just before it, and labels take no part in the dialog keys.
    for (const auto& control : controls) {
        if (control.kind != ControlKind::Label || control.labelFor.empty())
            continue;
        std::erase(ordered, &control);
        const auto target = std::find_if(ordered.begin(), ordered.end(), [&](const auto* c) {
            return c->name == control.labelFor && c->index == NoIndex;
        });
        ordered.insert(target, &control);
    }

    HINSTANCE instance = GetModuleHandleW(nullptr);
    const ControlSpec* previous = nullptr;
    int id = FirstControlId;
    for (const ControlSpec* spec : ordered) {
        const WindowKind kind = windowKind(*spec);
        // Each control starts a group, but for the later members of an option array, so that the
        // arrow keys move among the options and Tab leaves them.
        const bool continuesGroup = spec->kind == ControlKind::OptionButton && previous &&
                                    previous->kind == ControlKind::OptionButton &&
                                    previous->name == spec->name;
        const DWORD style = WS_CHILD | WS_VISIBLE | kind.style | (continuesGroup ? 0 : WS_GROUP) |
                            (spec->enabled ? 0 : WS_DISABLED);
        HWND handle = CreateWindowExW(
            kind.exStyle, kind.windowClass, Widen(spec->caption).c_str(), style, 0, 0, 0, 0,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        if (!handle)
            throw std::runtime_error("cannot create control " + std::string(spec->name));
        const auto id = static_cast<ControlId>(spec - controls.data());
        controls_.push_back(std::make_unique<Win32Control>(*this, id, *spec, handle));
        byId_[id] = controls_.back().get();
        if (spec->kind == ControlKind::CheckBox || spec->kind == ControlKind::OptionButton)
            SendMessageW(handle, BM_SETCHECK, spec->value ? BST_CHECKED : BST_UNCHECKED, 0);
        SetWindowSubclass(handle, &ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
        previous = spec;
    }
}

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
        std::wstring text = Widen(spec.toolTip);
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(control->Handle());
        tool.lpszText = text.data();
        SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

RECT Win32Form::OuterRect(UINT dpi) const {
    const RECT client{0, 0, TwipsToPixels(Spec().clientWidth, dpi),
                      TwipsToPixels(Spec().clientHeight, dpi)};
    return WindowRectForClient(client, WindowStyle, WindowExStyle, dpi);
}

// Places every control and sets its font for the DPI of the monitor the window is on.
void Win32Form::Layout(UINT dpi) {
    dpi_ = dpi;
    decltype(fonts_) old = std::move(fonts_);
    fonts_.clear();
    for (const auto& control : controls_) {
        const ControlSpec& spec = control->Spec();
        int left = TwipsToPixels(spec.left, dpi);
        int top = TwipsToPixels(spec.top, dpi);
        if (const auto container = ContainerOf(control->Id())) {
            // Controls in a frame are its window's children in Windows' eyes, placed from the
            // frame's corner.
            const ControlSpec& frame = Spec().controls[*container];
            left += TwipsToPixels(frame.left, dpi);
            top += TwipsToPixels(frame.top, dpi);
        }
        SetWindowPos(control->Handle(), nullptr, left, top, TwipsToPixels(spec.width, dpi),
                     TwipsToPixels(spec.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);

        const std::pair key{static_cast<int>(spec.fontSize * 100 + 0.5), spec.bold};
        auto& font = fonts_[key];
        if (!font)
            font.reset(CreateFontW(-PointsToPixels(spec.fontSize, dpi), 0, 0, 0,
                                   spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
        SendMessageW(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    const RECT outer = OuterRect(dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Win32Control* Win32Form::Find(HWND handle) const {
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [&](const auto& control) { return control->Handle() == handle; });
    return it == controls_.end() ? nullptr : it->get();
}

Win32Form* Win32Form::FromWindow(HWND window) {
    if (!window || !IsFormWindow(window))
        return nullptr;
    return reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, DWLP_USER));
}

void Win32Form::ShowWindow() {
    // Centred on the work area of the monitor the pointer is on, at that monitor's DPI.
    POINT cursor{};
    GetCursorPos(&cursor);
    HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    Layout(DpiOfMonitor(monitor));
    const RECT outer = OuterRect(dpi_);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const RECT& work = info.rcWork;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);

    // The first control in tab index order that takes the focus has it at the start.
    if (!Find(GetFocus())) {
        const auto first = std::find_if(controls_.begin(), controls_.end(), [](const auto& c) {
            return TakesFocus(c->Spec().kind) && IsWindowEnabled(c->Handle());
        });
        if (first != controls_.end())
            ::SetFocus((*first)->Handle());
    }
}

void Win32Form::CloseWindow() {
    if (window_)
        DestroyWindow(window_);
}

void Win32Form::SetValueByCode(Win32Control& control, bool value) {
    const ControlSpec& spec = control.Spec();
    if (spec.kind == ControlKind::CheckBox) {
        if (control.Value() == value)
            return;
        SendMessageW(control.Handle(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
        control.SetReportedValue(value);
        RaiseClick(control.Id());
    } else if (spec.kind == ControlKind::OptionButton) {
        // The options of one array exclude each other, whoever sets them.
        for (const ControlId id : MembersOf(control.Id()))
            SendMessageW(byId_[id]->Handle(), BM_SETCHECK,
                         byId_[id] == &control && value ? BST_CHECKED : BST_UNCHECKED, 0);
        ReportOptions(control.Id());
    }
}

void Win32Form::Clicked(Win32Control& control) {
    const ControlSpec& spec = control.Spec();
    switch (spec.kind) {
    case ControlKind::CommandButton:
        RaiseClick(control.Id());
        break;
    case ControlKind::CheckBox:
        // Every actual change, and only that.
        if (const bool now = control.Value(); now != control.ReportedValue()) {
            control.SetReportedValue(now);
            RaiseClick(control.Id());
        }
        break;
    case ControlKind::OptionButton:
        ReportOptions(control.Id());
        break;
    default:
        break;
    }
}

// An option raises Click once it has become the selected one; clicking the selected option
// again changes nothing and raises nothing.
void Win32Form::ReportOptions(ControlId option) {
    std::vector<const Win32Control*> selected;
    for (const ControlId id : MembersOf(option)) {
        Win32Control* control = byId_[id];
        const bool now = control->Value();
        // Tab enters a group of options at the selected one.
        const LONG style = GetWindowLongW(control->Handle(), GWL_STYLE);
        SetWindowLongW(control->Handle(), GWL_STYLE,
                       now ? style | WS_TABSTOP : style & ~WS_TABSTOP);
        if (now == control->ReportedValue())
            continue;
        control->SetReportedValue(now);
        if (now)
            selected.push_back(control);
    }
    for (const Win32Control* control : selected)
        RaiseClick(control->Id());
}

void Win32Form::FocusArrived(Win32Control& control) {
    // The window coming back to the front hands the focus back to the control that had it:
    // that is no GotFocus.
    if (control.Handle() == lastFocus_)
        return;
    lastFocus_ = control.Handle();
    RaiseGotFocus(control.Id());
}

INT_PTR CALLBACK Win32Form::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return FALSE;
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!form)
        return FALSE;
    return form->HandleDialogMessage(message, wParam, lParam) ? TRUE : FALSE;
}

bool Win32Form::HandleDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            if (Win32Control* control = Find(reinterpret_cast<HWND>(lParam)))
                Clicked(*control);
        return true;
    case WM_CLOSE:
        // The title bar's close box: the window unloads without running a handler.
        MarkUnloaded();
        DestroyWindow(window_);
        return true;
    case WM_DESTROY:
        UnregisterFormWindow(window_);
        if (!destroying_ && !AnyFormWindow())
            PostQuitMessage(0);
        return true;
    case WM_NCDESTROY:
        if (toolTips_)
            toolTips_ = nullptr; // destroyed with its owner
        window_ = nullptr;
        return false;
    case WM_DPICHANGED: {
        Layout(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    default:
        return false;
    }
}

LRESULT CALLBACK Win32Form::ControlProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR /*id*/, DWORD_PTR form) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(handle, &ControlProc, 1);
        return DefSubclassProc(handle, message, wParam, lParam);
    }
    auto* self = reinterpret_cast<Win32Form*>(form);
    if (Win32Control* control = self->Find(handle))
        return self->HandleControlMessage(*control, message, wParam, lParam);
    return DefSubclassProc(handle, message, wParam, lParam);
}

LRESULT Win32Form::HandleControlMessage(Win32Control& control, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
    HWND handle = control.Handle();
    const ControlKind kind = control.Spec().kind;
    switch (message) {
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(handle, message, wParam, lParam);
        FocusArrived(control);
        return result;
    }
    case WM_GETDLGCODE: {
        // Enter and Escape reach the text box as characters, for its KeyPress; Enter presses
        // the focused push button.
        LRESULT code = DefSubclassProc(handle, message, wParam, lParam);
        if (kind == ControlKind::TextBox &&
            (isKeyDown(lParam, VK_RETURN) || isKeyDown(lParam, VK_ESCAPE)))
            code |= DLGC_WANTMESSAGE;
        if (kind == ControlKind::CommandButton && isKeyDown(lParam, VK_RETURN))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (kind == ControlKind::CommandButton && wParam == VK_RETURN) {
            SendMessageW(handle, BM_CLICK, 0, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        if (kind == ControlKind::TextBox)
            return TypedCharacter(control, wParam, lParam);
        if (kind == ControlKind::CommandButton && wParam == VK_RETURN)
            return 0;
        break;
    default:
        break;
    }
    return DefSubclassProc(handle, message, wParam, lParam);
}

LRESULT Win32Form::TypedCharacter(Win32Control& control, WPARAM wParam, LPARAM lParam) {
    HWND handle = control.Handle();
    if (!isTyping(wParam)) {
        highSurrogate_ = 0;
        return DefSubclassProc(handle, WM_CHAR, wParam, lParam);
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
    HWND handle = control.Handle();
    int code = static_cast<int>(character);
    RaiseKeyPress(control.Id(), code);
    if (code <= 0 || !IsWindow(handle))
        return 0;
    // The edit control takes the character as UTF-16, a pair of WM_CHARs beyond U+FFFF.
    const auto typed = static_cast<char32_t>(code);
    if (typed < 0x10000)
        return DefSubclassProc(handle, WM_CHAR, typed, lParam);
    DefSubclassProc(handle, WM_CHAR, 0xD800 + ((typed - 0x10000) >> 10), lParam);
    return DefSubclassProc(handle, WM_CHAR, 0xDC00 + ((typed - 0x10000) & 0x3FF), lParam);
}

} // namespace forms::win32
