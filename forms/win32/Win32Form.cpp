// The window as a dialog box, and the controls' notifications turned into the form's events.
#include "Win32Form.h"

#include <commctrl.h>

#include "../Language.h"
#include "Dpi.h"
#include "MessageLoop.h"
#include "Text.h"
#include "Win32Accessibility.h"

#include <stdexcept>

namespace forms::win32 {

namespace {

// A dialog template with no controls: the form creates its own, in tab index order.
struct alignas(4) EmptyDialog {
    DLGTEMPLATE header{Win32Form::WindowStyle, Win32Form::WindowExStyle, 0, 0, 0, 0, 0};
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

// The icon resource every Pelmora program carries (packaging/windows/pelmora.rc.in).
constexpr WORD ProgramIcon = 1;

} // namespace

Win32Form::Win32Form(const FormSpec& spec) : Form(spec), byId_(spec.controls.size()) {
    static const EmptyDialog dialog{};
    HINSTANCE instance = GetModuleHandleW(nullptr);
    window_ = CreateDialogIndirectParamW(instance, &dialog.header, nullptr, &DialogProc,
                                         reinterpret_cast<LPARAM>(this));
    if (!window_)
        throw std::runtime_error("cannot create the window");
    RegisterFormWindow(window_);
    SetWindowTextW(window_, Widen(Tr(spec.caption)).c_str());

    if (spec.icon) {
        // The program's own icon resource, drawn from the same image when it was built.
        icon_.reset(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ProgramIcon),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                  GetSystemMetrics(SM_CYICON), 0)));
        smallIcon_.reset(
            static_cast<HICON>(CopyImage(icon_.get(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                         GetSystemMetrics(SM_CYSMICON), 0)));
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    }

    CreateControls();
    Layout(DpiOfWindow(window_));
    // Subclassed only now: under Wine every message to a subclassed control costs a window
    // property lookup in the server, and none of those sent while the controls are made, placed
    // and given their fonts is one the form handles. Before the tooltips, whose own subclass
    // then sees each message first, as before.
    for (const auto& control : controls_)
        SetWindowSubclass(control->Hwnd(), &ControlProc, 1,
                          reinterpret_cast<DWORD_PTR>(control.get()));
    AddToolTips();
}

Win32Form::~Win32Form() {
    // Tearing the window down moves the focus about; no handler may hear of it.
    MarkUnloaded();
    destroying_ = true;
    if (window_)
        DestroyWindow(window_);
}

Win32Control* Win32Form::ControlOf(HWND hwnd) const {
    // Each control carries its Win32Control as its subclass's reference data.
    DWORD_PTR control = 0;
    if (!hwnd || GetParent(hwnd) != window_ || !GetWindowSubclass(hwnd, &ControlProc, 1, &control))
        return nullptr;
    return reinterpret_cast<Win32Control*>(control);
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
    // The window was laid out when it was made; only another DPI calls for it again (fonts
    // and all).
    if (const UINT dpi = DpiOfMonitor(monitor, window_); dpi != dpi_)
        Layout(dpi);
    const RECT outer = OuterRect(dpi_);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const RECT& work = info.rcWork;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    FocusFirstControl();
}

void Win32Form::CloseWindow() {
    if (window_)
        DestroyWindow(window_);
}

void Win32Form::Clicked(const Win32Control& control) {
    switch (control.Spec().kind) {
    case ControlKind::CommandButton:
        RaiseClick(control.Id());
        break;
    case ControlKind::CheckBox:
        ValueChanged(control.Id(), control.Value());
        break;
    case ControlKind::OptionButton:
        // The dialog manager has moved the selection within the group.
        KeepOptionTabStops(control.Id());
        ValueChanged(control.Id(), control.Value());
        break;
    default:
        break;
    }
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
    case WM_GETOBJECT:
        DescribeControls();
        return false; // the system answers for a standard window
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            if (const Win32Control* control = ControlOf(reinterpret_cast<HWND>(lParam)))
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
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return true;
    case WM_SYSCOLORCHANGE:
        // Only top-level windows hear of new system colours; controls that keep colours of
        // their own learn of them from their parent.
        for (const auto& control : controls_)
            SendMessageW(control->Hwnd(), WM_SYSCOLORCHANGE, wParam, lParam);
        // The tooltip control keeps the colours it was made with (visual styles draw their own).
        if (toolTips_) {
            SendMessageW(toolTips_, TTM_SETTIPBKCOLOR, GetSysColor(COLOR_INFOBK), 0);
            SendMessageW(toolTips_, TTM_SETTIPTEXTCOLOR, GetSysColor(COLOR_INFOTEXT), 0);
        }
        Repaint();
        return true;
    case WM_THEMECHANGED:
    case WM_SETTINGCHANGE:
        // A high-contrast scheme turned on or off, visual styles with it.
        Repaint();
        return false;
    default:
        return false;
    }
}

void Win32Form::Repaint() const {
    // Everything is drawn from the system's colours as it is painted: drawing it again is all.
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT CALLBACK Win32Form::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR /*id*/, DWORD_PTR control) {
    if (message == WM_NCDESTROY) {
        ForgetDescription(hwnd);
        RemoveWindowSubclass(hwnd, &ControlProc, 1);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    // The control is the subclass's reference data, its form the dialog's.
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(GetParent(hwnd), DWLP_USER));
    if (!form)
        return DefSubclassProc(hwnd, message, wParam, lParam);
    return form->HandleControlMessage(*reinterpret_cast<Win32Control*>(control), message, wParam,
                                      lParam);
}

LRESULT Win32Form::HandleControlMessage(Win32Control& control, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
    HWND hwnd = control.Hwnd();
    if (message == WM_GETOBJECT)
        DescribeControls();
    if (message == WM_SETFOCUS) {
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        FocusArrived(control.Id());
        return result;
    }
    if (const auto result = HandleKeyMessage(control, message, wParam, lParam))
        return *result;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace forms::win32
