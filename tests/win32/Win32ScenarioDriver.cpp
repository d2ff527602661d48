/*
 * Drives the main window for scenarios under Win32. The constructor shows a frmMain, finds its
 * form among the thread's windows, sends message boxes and beeps into a list and a count, and
 * hooks the thread's returned messages so each change of the value box's text is recorded. Each
 * step sends or posts messages to a named control or to the focus, then drains the queue with
 * DeliverPending, so its effects are finished before the next question. Questions read the windows
 * directly (text, styles, fonts, rectangles) or the form's state. Forget clears what was recorded,
 * and the destructor unhooks before the window goes.
 */
#include "Win32ScenarioDriver.h"

#include "forms/Interaction.h"
#include "forms/win32/MessageLoop.h"
#include "forms/win32/Text.h"
#include "forms/win32/Win32Form.h"
#include "tests/scenarios/Scenario.h"
#include "tests/win32/ToolTips.h"

#include <commctrl.h>
#include <imm.h>

#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <stdexcept>

using forms::win32::Win32Form;

namespace {

// The hook procedure is static and gets no pointer of its own, so it reaches the driver through
// this. A newer driver replaces an older one here, and the destructor sets it back to null.
Win32ScenarioDriver* watching = nullptr;

// Lookup is exact and case-sensitive, and an unknown name throws, so a misspelt key fails the step
// instead of sending nothing.
UINT virtualKey(std::string_view key) {
    static const std::map<std::string_view, UINT> keys{
        {"Backspace", VK_BACK}, {"Enter", VK_RETURN},  {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},
        {"Tab", VK_TAB},        {"Delete", VK_DELETE}, {"Left", VK_LEFT},     {"Right", VK_RIGHT},
        {"Up", VK_UP},          {"Down", VK_DOWN},     {"Home", VK_HOME},     {"End", VK_END}};
    const auto it = keys.find(key);
    if (it == keys.end())
        throw std::runtime_error("no key " + std::string(key));
    return it->second;
}

// These keys get the extended-key bit (24) in their key data, as the navigation keys beside the
// main keyboard report it.
bool isExtended(UINT key) {
    return key == VK_DELETE || key == VK_LEFT || key == VK_RIGHT || key == VK_UP ||
           key == VK_DOWN || key == VK_HOME || key == VK_END;
}

// The lParam of a key message: repeat count 1, the key's scan code, and for WM_KEYUP the
// previous-state and transition bits.
LPARAM keyData(UINT key, bool up) {
    // Bit 0 is the repeat count of 1, and bits 16 to 23 hold the scan code that MapVirtualKeyW
    // gives for the virtual key.
    LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC) << 16);
    if (isExtended(key))
        data |= 1 << 24;
    // 0xC0000000 sets bit 30 (the key was down) and bit 31 (it is being released), as a real
    // key-up carries them.
    if (up)
        data |= static_cast<LPARAM>(0xC0000000u);
    return data;
}

// Returning FALSE stops EnumThreadWindows at the first visible Win32Form, and hidden forms are
// passed over.
BOOL CALLBACK findShownForm(HWND window, LPARAM result) {
    if (Win32Form* form = Win32Form::FromWindow(window); form && IsWindowVisible(window)) {
        *reinterpret_cast<Win32Form**>(result) = form;
        return FALSE;
    }
    return TRUE;
}

// The shown form of this thread, found as a user's tool would find a window.
Win32Form* findForm() {
    Win32Form* found = nullptr;
    // found stays null when no window of this thread qualifies.
    EnumThreadWindows(GetCurrentThreadId(), &findShownForm, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A rectangle of a window in the client coordinates of another.
RECT rectIn(HWND window, HWND reference) {
    RECT r{};
    GetWindowRect(window, &r);
    // With a null source, both corners count as screen points, so the rectangle comes back
    // relative to reference's client area.
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

Win32ScenarioDriver::Win32ScenarioDriver() {
    // Both lambdas capture this, and the destructor clears them again so they never outlive the
    // driver.
    forms::SetMsgBoxFunction([this](const forms::Message& m) { messages_.push_back(m); });
    forms::SetBeepFunction([this] { ++beeps_; });
    window_ = std::make_unique<frmMain>();
    window_->Show();
    forms::win32::DeliverPending();
    // The queue is drained first so the window exists and is visible before the search.
    form_ = findForm();
    if (!form_)
        throw std::runtime_error("frmMain is not shown");
    windowHandle_ = form_->Window();
    valueBox_ = Hwnd("txtCV_Value");
    // Seeded with the starting text, so an EN_CHANGE that leaves the text as it was is not
    // recorded.
    lastValueText_ = Text("txtCV_Value");
    watching = this;
    // The hook is installed last, so nothing that happens during construction is recorded.
    hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &WatchMessages, nullptr, GetCurrentThreadId());
}

Win32ScenarioDriver::~Win32ScenarioDriver() {
    // Unhooking and clearing watching come before the window is destroyed, so notifications sent
    // during destruction never reach a half-torn-down driver.
    if (hook_)
        UnhookWindowsHookEx(hook_);
    watching = nullptr;
    window_.reset();
    forms::win32::DeliverPending();
    forms::SetMsgBoxFunction({});
    forms::SetBeepFunction({});
}

// The edit control reports every change of its text, typed or set, with EN_CHANGE.
LRESULT CALLBACK Win32ScenarioDriver::WatchMessages(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && watching) {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        // The edit control reports EN_CHANGE to its parent as WM_COMMAND, with the notification
        // code in the high word of wParam and the control's handle in lParam.
        if (sent->message == WM_COMMAND && HIWORD(sent->wParam) == EN_CHANGE &&
            reinterpret_cast<HWND>(sent->lParam) == watching->valueBox_)
            watching->ValueBoxChanged();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Win32ScenarioDriver::ValueBoxChanged() {
    // Setting the text it already has is no change.
    std::string text = Text("txtCV_Value");
    if (text == lastValueText_)
        return;
    lastValueText_ = text;
    valueTexts_.push_back(std::move(text));
}

HWND Win32ScenarioDriver::Hwnd(std::string_view control) const {
    const auto [name, index] = SplitControlName(control);
    return form_->Named(name, index).Hwnd();
}

HWND Win32ScenarioDriver::FocusTarget() const {
    HWND focus = GetFocus();
    // When nothing has the focus, keys and characters go to the form's window itself.
    return focus ? focus : form_->Window();
}

void Win32ScenarioDriver::Click(std::string_view control) {
    HWND hwnd = Hwnd(control);
    // A disabled control takes no click, so the step does nothing, as a user's click would do
    // nothing.
    if (!IsWindowEnabled(hwnd))
        return;
    const auto [name, index] = SplitControlName(control);
    const forms::ControlKind kind = form_->Named(name, index).Spec().kind;
    // Buttons take BM_CLICK, which clicks them as the button itself does. Other controls get a
    // posted press and release at their client centre, so a 100×20 box is clicked at (50, 10).
    if (kind == forms::ControlKind::CommandButton || kind == forms::ControlKind::CheckBox ||
        kind == forms::ControlKind::OptionButton) {
        SendMessageW(hwnd, BM_CLICK, 0, 0);
    } else {
        RECT client{};
        GetClientRect(hwnd, &client);
        const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        PostMessageW(hwnd, WM_LBUTTONUP, 0, centre);
    }
    forms::win32::DeliverPending();
}

void Win32ScenarioDriver::Press(std::string_view key) {
    if (key.starts_with("Ctrl+")) {
        // The key goes down and up while Ctrl is held in the thread's keyboard state;
        // translating the key-down leaves its control character (Ctrl+C is 3) in the queue.
        const std::string_view held = key.substr(5);
        // A single character is upper-cased because a letter's virtual-key code is its upper-case
        // ASCII code, so "Ctrl+v" sends 'V'. Longer names such as "Home" go through virtualKey.
        const UINT code = held.size() == 1
                              ? static_cast<UINT>(std::toupper(static_cast<unsigned char>(held[0])))
                              : virtualKey(held);
        std::array<BYTE, 256> saved{};
        GetKeyboardState(saved.data());
        auto withCtrl = saved;
        withCtrl[VK_CONTROL] = withCtrl[VK_LCONTROL] = 0x80;
        SetKeyboardState(withCtrl.data());
        PostMessageW(FocusTarget(), WM_KEYDOWN, code, keyData(code, false));
        forms::win32::DeliverPending();
        PostMessageW(FocusTarget(), WM_KEYUP, code, keyData(code, true));
        forms::win32::DeliverPending();
        // The saved state is put back so Ctrl does not stay held for later steps.
        SetKeyboardState(saved.data());
        return;
    }
    // Plain keys follow the same down, drain, up, drain order without Ctrl.
    const UINT code = virtualKey(key);
    PostMessageW(FocusTarget(), WM_KEYDOWN, code, keyData(code, false));
    forms::win32::DeliverPending();
    PostMessageW(FocusTarget(), WM_KEYUP, code, keyData(code, true));
    forms::win32::DeliverPending();
}

void Win32ScenarioDriver::Type(std::string_view text) {
    for (const wchar_t character : forms::win32::Widen(text)) {
        // Each UTF-16 unit becomes one WM_CHAR with a repeat count of 1, so a character outside
        // the Basic Multilingual Plane arrives as two surrogate messages.
        PostMessageW(FocusTarget(), WM_CHAR, character, 1);
        forms::win32::DeliverPending();
    }
}

// As an input method ends a composition: the text set as the input context's composition, then
// completed, which hands the window its result as the system's input method does.
void Win32ScenarioDriver::Compose(std::string_view text) {
    std::wstring wide = forms::win32::Widen(text);
    const HWND target = FocusTarget();
    const HIMC context = ImmGetContext(target);
    // The short-circuit skips the setting and completing steps when the window has no input
    // context, and completing runs only if setting the string succeeded.
    const bool composed =
        context &&
        ImmSetCompositionStringW(context, SCS_SETSTR, wide.data(),
                                 static_cast<DWORD>(wide.size() * sizeof(wchar_t)), nullptr, 0) &&
        ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    // The context is released whether or not the composition worked, and only after that does a
    // failure throw.
    if (context)
        ImmReleaseContext(target, context);
    if (!composed)
        throw std::runtime_error("the input method took no composition");
    forms::win32::DeliverPending();
}

void Win32ScenarioDriver::Paste(std::string_view text) {
    const std::wstring wide = forms::win32::Widen(text);
    // The count includes the terminating null, which CF_UNICODETEXT text must end with.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        throw std::runtime_error("no memory for the clipboard");
    std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(windowHandle_)) {
        GlobalFree(memory);
        throw std::runtime_error("cannot open the clipboard");
    }
    EmptyClipboard();
    // The clipboard owns the memory once it has taken it.
    if (!SetClipboardData(CF_UNICODETEXT, memory))
        GlobalFree(memory);
    CloseClipboard();
    // The text goes in through the focused control's own Ctrl+V handling, as a user's paste would.
    Press("Ctrl+V");
}

std::string Win32ScenarioDriver::Text(std::string_view control) {
    HWND hwnd = Hwnd(control);
    // The extra unit gives room for the terminator GetWindowTextW writes. Resizing to its returned
    // count then drops that terminator.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return forms::win32::Narrow(text);
}

bool Win32ScenarioDriver::Checked(std::string_view control) {
    return SendMessageW(Hwnd(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Win32ScenarioDriver::Enabled(std::string_view control) {
    return IsWindowEnabled(Hwnd(control)) != FALSE;
}

bool Win32ScenarioDriver::ReadOnly(std::string_view control) {
    return (GetWindowLongW(Hwnd(control), GWL_STYLE) & ES_READONLY) != 0;
}

std::string Win32ScenarioDriver::Focus() {
    // ControlOf gives null when the focus is not on one of the form's controls, and the answer is
    // then an empty name.
    const forms::win32::Win32Control* control = form_->ControlOf(GetFocus());
    if (!control)
        return {};
    return forms::DisplayName(control->Spec());
}

int Win32ScenarioDriver::CvValue() {
    return window_->State().CV_Value;
}

void Win32ScenarioDriver::Forget() {
    messages_.clear();
    beeps_ = 0;
    valueTexts_.clear();
}

std::string Win32ScenarioDriver::ToolTip(std::string_view control) {
    const HWND toolTips = pelmora::test::OwnedToolTips(form_->Window());
    if (!toolTips)
        return {};
    wchar_t text[256]{};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = form_->Window();
    tool.uId = reinterpret_cast<UINT_PTR>(Hwnd(control));
    tool.lpszText = text;
    SendMessageW(toolTips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return forms::win32::Narrow(text);
}

ControlPlace Win32ScenarioDriver::Place(std::string_view control) {
    // For example, a control at (30, 50) in a frame whose corner is at (20, 40) is placed at (10,
    // 10).
    RECT r = rectIn(Hwnd(control), form_->Window());
    const auto [name, index] = SplitControlName(control);
    const std::string_view container = form_->Named(name, index).Spec().container;
    if (!container.empty()) {
        // Controls in a frame are placed from the frame's corner, as the table states them.
        const RECT frame = rectIn(form_->Named(container).Hwnd(), form_->Window());
        OffsetRect(&r, -frame.left, -frame.top);
    }
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

ControlFont Win32ScenarioDriver::Font(std::string_view control) {
    HWND hwnd = Hwnd(control);
    LOGFONTW font{};
    const auto hfont = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    // With no font set, or one that cannot be read, the answer is a default ControlFont.
    if (!hfont || !GetObjectW(hfont, sizeof(font), &font))
        return {};
    HDC dc = GetDC(hwnd);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(hwnd, dc);
    // A negative lfHeight is the character height in pixels, so -11 at 96 dpi gives 11 × 72 / 96 =
    // 8.25 points.
    return {forms::win32::Narrow(font.lfFaceName),
            -font.lfHeight * 72.0 / dpi,
            font.lfWeight >= FW_BOLD,
            font.lfItalic != 0,
            font.lfUnderline != 0,
            font.lfStrikeOut != 0};
}

WindowFacts Win32ScenarioDriver::Window() {
    HWND window = form_->Window();
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(
        GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
    RECT client{};
    GetClientRect(window, &client);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    RECT outer{};
    GetWindowRect(window, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;

    int iconWidth = 0;
    int iconHeight = 0;
    if (auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0))) {
        ICONINFO info{};
        if (GetIconInfo(icon, &info)) {
            BITMAP bitmap{};
            // GetIconInfo creates bitmaps that the caller must delete. A monochrome icon has only
            // a mask, with its two halves stacked, so its height is halved.
            GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
            iconWidth = bitmap.bmWidth;
            iconHeight = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
    }
    return {forms::win32::Narrow(caption),
            client.right,
            client.bottom,
            (style & WS_THICKFRAME) != 0,
            (style & WS_MINIMIZEBOX) != 0,
            (style & WS_MAXIMIZEBOX) != 0,
            (outer.left + outer.right) / 2 - (work.left + work.right) / 2,
            (outer.top + outer.bottom) / 2 - (work.top + work.bottom) / 2,
            iconWidth,
            iconHeight};
}

void Win32ScenarioDriver::Close() {
    // SC_CLOSE is what the close button sends, so the form's own closing handling runs.
    SendMessageW(windowHandle_, WM_SYSCOMMAND, SC_CLOSE, 0);
    forms::win32::DeliverPending();
}

bool Win32ScenarioDriver::Shown() {
    // IsWindow is checked first because Close may already have destroyed the window behind the
    // stored handle.
    return IsWindow(windowHandle_) && IsWindowVisible(windowHandle_);
}
