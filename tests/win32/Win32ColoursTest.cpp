// The Windows program in the system's colours, under Windows or Wine, with visual styles off as a
// high-contrast scheme has them (the caller turns them off before the program starts):
//     pelmora-colours-test
// Sets a high-contrast black scheme with SetSysColors, which also tells every window, and reads
// the window back pixel by pixel: a dark background, readable texts, a visible frame line, no
// light patch; the tooltip and both message boxes too. Then switches to a light scheme and back
// while the window is open: every control hears of it and the window follows both ways. The
// system's colours are put back on the way out.

#include "forms/Application.h"
#include "forms/win32/MessageLoop.h"
#include "forms/win32/Text.h"
#include "forms/win32/Win32Form.h"
#include "tests/win32/ToolTips.h"
#include "ui/frmMain.h"

#include <commctrl.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using forms::win32::Win32Form;

namespace {

int failures = 0;

void check(bool condition, const std::string& what) {
    std::cout << (condition ? "ok      " : "FAILED  ") << what << "\n";
    if (!condition)
        ++failures;
}

// A colour scheme: the system colours a desktop's scheme sets, in the order of SchemeElements.
struct Scheme {
    std::array<COLORREF, 11> colours;
};

constexpr std::array<int, 11> SchemeElements{COLOR_WINDOW,     COLOR_WINDOWTEXT, COLOR_BTNFACE,
                                             COLOR_BTNTEXT,    COLOR_BTNHILIGHT, COLOR_BTNSHADOW,
                                             COLOR_3DDKSHADOW, COLOR_GRAYTEXT,   COLOR_INFOBK,
                                             COLOR_INFOTEXT,   COLOR_3DLIGHT};

// Windows' "High Contrast Black", and the light colours of Windows' classic scheme.
constexpr Scheme HighContrastBlack{{RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(128, 128, 128),
                                    RGB(255, 255, 255), RGB(63, 242, 63), RGB(0, 0, 0),
                                    RGB(255, 255, 255), RGB(192, 192, 192)}};
constexpr Scheme Light{{RGB(255, 255, 255), RGB(0, 0, 0), RGB(240, 240, 240), RGB(0, 0, 0),
                        RGB(255, 255, 255), RGB(160, 160, 160), RGB(105, 105, 105),
                        RGB(109, 109, 109), RGB(255, 255, 225), RGB(0, 0, 0), RGB(227, 227, 227)}};

void apply(const Scheme& scheme) {
    // Sets the colours and sends WM_SYSCOLORCHANGE to every top-level window.
    SetSysColors(static_cast<int>(SchemeElements.size()), SchemeElements.data(),
                 scheme.colours.data());
    forms::win32::DeliverPending();
}

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(COLORREF colour) {
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
           0.0722 * linear(GetBValue(colour));
}

double contrast(COLORREF a, COLORREF b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double ReadableText = 4.5;      // WCAG's level AA for text
constexpr double VisibleLine = 3.0;       // WCAG's non-text contrast, for the frame's line
constexpr double VisibleGreyedText = 2.0; // greyed-out text is exempt, but must show
constexpr int LargestLightSquare = 6;     // text and thin lines make squares of a few pixels

std::string hex(COLORREF colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

std::string ratio(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f:1", value);
    return text;
}

// A window's client area as it is drawn now.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Image&) const = default;

    template <typename F> void ForEach(const RECT& area, F f) const {
        for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height); ++y)
            for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width); ++x)
                f(At(x, y));
    }
    COLORREF Commonest(const RECT& area) const {
        std::map<COLORREF, int> counts;
        ForEach(area, [&](COLORREF c) { ++counts[c]; });
        return std::max_element(counts.begin(), counts.end(),
                                [](auto& a, auto& b) { return a.second < b.second; })
            ->first;
    }
    COLORREF Commonest() const { return Commonest(RECT{0, 0, width, height}); }
    double StrongestContrast(const RECT& area, COLORREF background) const {
        double best = 1;
        ForEach(area, [&](COLORREF c) { best = std::max(best, contrast(c, background)); });
        return best;
    }
    // The side of the largest square of light pixels (luminance above one half), the area
    // `skip` left out.
    int LargestLightSquare(const RECT& skip = {}) const {
        std::vector<int> side(pixels.size(), 0);
        int largest = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const POINT point{x, y};
                if (PtInRect(&skip, point) || luminance(At(x, y)) <= 0.5)
                    continue;
                const auto at = [&](int px, int py) {
                    return px < 0 || py < 0 ? 0 : side[static_cast<std::size_t>(py * width + px)];
                };
                const int s = 1 + std::min({at(x - 1, y), at(x, y - 1), at(x - 1, y - 1)});
                side[static_cast<std::size_t>(y * width + x)] = s;
                largest = std::max(largest, s);
            }
        return largest;
    }
};

// What the window shows of its client area: copied from the window's own surface, after the
// messages waiting (paints among them) have been handled.
Image capture(HWND window) {
    forms::win32::DeliverPending();
    RECT client{};
    GetClientRect(window, &client);
    Image image{client.right, client.bottom, {}};
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, screen, 0, 0, SRCCOPY);
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return image;
}

// A window's rectangle in the client coordinates of another.
RECT rectIn(HWND window, HWND reference) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return forms::win32::Narrow(text);
}

BOOL CALLBACK findShownForm(HWND window, LPARAM result) {
    if (Win32Form* form = Win32Form::FromWindow(window); form && IsWindowVisible(window)) {
        *reinterpret_cast<Win32Form**>(result) = form;
        return FALSE;
    }
    return TRUE;
}

// Which windows heard WM_SYSCOLORCHANGE, seen as they are sent it.
std::set<HWND>& heard() {
    static std::set<HWND> windows;
    return windows;
}

LRESULT CALLBACK watchColourChanges(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (sent->message == WM_SYSCOLORCHANGE)
            heard().insert(sent->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct ShownWindow {
    std::unique_ptr<frmMain> window = std::make_unique<frmMain>();
    Win32Form* form = nullptr;
    HWND hwnd = nullptr;

    ShownWindow() {
        window->Show();
        forms::win32::DeliverPending();
        EnumThreadWindows(GetCurrentThreadId(), &findShownForm, reinterpret_cast<LPARAM>(&form));
        if (!form)
            throw std::runtime_error("frmMain is not shown");
        hwnd = form->Window();
    }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;
    ~ShownWindow() {
        window.reset();
        forms::win32::DeliverPending();
    }

    HWND Control(std::string_view name, int index = forms::NoIndex) const {
        return form->Named(name, index).Hwnd();
    }
    std::vector<HWND> Controls() const {
        std::vector<HWND> controls;
        for (const auto& spec : frmMain::Description().controls)
            controls.push_back(Control(spec.name, spec.index));
        return controls;
    }
};

// The window in a scheme: its background the scheme's face, every caption readable on its own
// background, the frame's line visible, no light patch where the scheme is dark.
void looksRight(const ShownWindow& shown, const std::string& when) {
    const Image image = capture(shown.hwnd);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    check(image.Commonest() == face, when + ": the background is the scheme's face " + hex(face) +
                                         " (found " + hex(image.Commonest()) + ")");
    for (const auto& spec : frmMain::Description().controls) {
        HWND control = shown.Control(spec.name, spec.index);
        const RECT area = rectIn(control, shown.hwnd);
        const std::string name = forms::DisplayName(spec);
        if (spec.kind == forms::ControlKind::Frame) {
            // The line down the middle of its left and right sides, and along its bottom.
            const int middle = (area.top + area.bottom) / 2;
            const int centre = (area.left + area.right) / 2;
            // At 3:1, or as far as the scheme's own shadow stands out from its face.
            const double needed =
                std::min(VisibleLine, contrast(GetSysColor(COLOR_BTNSHADOW), face));
            for (const RECT& band :
                 {RECT{area.left, middle - 10, area.left + 6, middle + 10},
                  RECT{area.right - 6, middle - 10, area.right, middle + 10},
                  RECT{centre - 10, area.bottom - 6, centre + 10, area.bottom}}) {
                const double found = image.StrongestContrast(band, face);
                check(found >= needed, when + ": the frame's line is visible, " + ratio(found));
            }
            // Its caption, on the first lines of the frame.
            const RECT caption{area.left, area.top, area.left + 200, area.top + 14};
            const double found = image.StrongestContrast(caption, face);
            check(found >= ReadableText,
                  when + ": the frame's caption is readable, " + ratio(found));
            continue;
        }
        const COLORREF own = image.Commonest(area);
        const double found = image.StrongestContrast(area, own);
        const double needed = IsWindowEnabled(control) ? ReadableText : VisibleGreyedText;
        check(found >= needed, when + ": " + name + " " +
                                   (IsWindowEnabled(control) ? "" : "(greyed) ") + "is readable, " +
                                   ratio(found) + " on " + hex(own));
    }
    if (luminance(face) < 0.1) {
        const int square = image.LargestLightSquare();
        check(square <= LargestLightSquare,
              when + ": no light patch (largest light square " + std::to_string(square) + " px)");
    }
}

// The tooltip of the first mode option, shown as the pointer resting on it shows it.
void toolTipLooksRight(const ShownWindow& shown, const std::string& when) {
    const HWND tip = pelmora::test::OwnedToolTips(shown.hwnd);
    if (!tip) {
        check(false, when + ": the window has tooltips");
        return;
    }
    HWND option = shown.Control("optFunction", 0);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(1, 0));
    RECT area{};
    GetWindowRect(option, &area);
    const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    SetCursorPos(centre.x, centre.y);
    POINT inside = centre;
    ScreenToClient(option, &inside);
    for (int tries = 0; tries < 100 && !IsWindowVisible(tip); ++tries) {
        PostMessageW(option, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
        forms::win32::DeliverPending();
        Sleep(20);
        forms::win32::DeliverPending();
    }
    if (!IsWindowVisible(tip)) {
        check(false, when + ": the tooltip shows");
        return;
    }
    RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const Image image = capture(tip);
    const COLORREF background = GetSysColor(COLOR_INFOBK);
    check(image.Commonest() == background, when + ": the tooltip's background is the scheme's " +
                                               hex(background) + " (found " +
                                               hex(image.Commonest()) + ")");
    const double text = image.StrongestContrast(RECT{0, 0, image.width, image.height}, background);
    check(text >= ReadableText, when + ": the tooltip's text is readable, " + ratio(text));
    SendMessageW(tip, TTM_POP, 0, 0);
    SetCursorPos(0, 0);
    forms::win32::DeliverPending();
}

// What a message box showed: its image, and where its text and icon were.
struct BoxSeen {
    Image image;
    RECT text{};
    RECT icon{};
    std::string title;
};

BoxSeen& seen() {
    static BoxSeen box;
    return box;
}

void CALLBACK captureBox(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
    const HWND box = GetActiveWindow();
    if (!box || !GetDlgItem(box, IDOK) || Win32Form::FromWindow(box))
        return;
    KillTimer(nullptr, timer);
    BoxSeen& s = seen();
    s.title = windowText(box);
    s.image = capture(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16]{};
        GetClassNameW(child, name, 16);
        if (std::wstring_view(name) != L"Static")
            continue;
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            s.icon = rectIn(child, box);
        else if (GetWindowTextLengthW(child) > 0)
            s.text = rectIn(child, box);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Both of the window's message boxes: an empty entry, and one out of range.
void messageBoxesLookRight(const ShownWindow& shown, const std::string& when) {
    SendMessageW(shown.Control("optFunction", 1), BM_CLICK, 0, 0);
    forms::win32::DeliverPending();
    HWND value = shown.Control("txtCV_Value");
    for (const std::wstring entry : {L"", L"300"}) {
        SendMessageW(shown.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(value), TRUE);
        forms::win32::DeliverPending();
        SetWindowTextW(value, L"");
        for (const wchar_t c : entry) {
            PostMessageW(value, WM_CHAR, c, 1);
            forms::win32::DeliverPending();
        }
        seen() = {};
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &captureBox);
        SendMessageW(shown.Control("cmdEvaluate"), BM_CLICK, 0, 0);
        KillTimer(nullptr, timer);
        forms::win32::DeliverPending();
        const BoxSeen& box = seen();
        const std::string name = when + ": the box \"" + box.title + "\"";
        if (box.image.pixels.empty()) {
            check(false,
                  when + ": a message box for the entry \"" + forms::win32::Narrow(entry) + "\"");
            continue;
        }
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        check(box.image.Commonest() == face, name + " has the scheme's face " + hex(face) +
                                                 " (found " + hex(box.image.Commonest()) + ")");
        const double text = box.image.StrongestContrast(box.text, face);
        check(text >= ReadableText, name + ": its text is readable, " + ratio(text));
        // The icon is a picture in colours of its own.
        const int square = box.image.LargestLightSquare(box.icon);
        check(square <= LargestLightSquare,
              name + ": no light patch (largest light square " + std::to_string(square) + " px)");
    }
    SendMessageW(shown.Control("optFunction", 0), BM_CLICK, 0, 0);
    forms::win32::DeliverPending();
}

// A scheme switched while the window is open: every control hears of it, and the window, the
// tooltip with it, follows.
void followsALiveSwitch(const ShownWindow& shown) {
    const Image before = capture(shown.hwnd);
    heard().clear();
    HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, &watchColourChanges, nullptr, GetCurrentThreadId());
    apply(Light);
    UnhookWindowsHookEx(hook);
    std::string deaf;
    for (HWND control : shown.Controls())
        if (!heard().count(control))
            deaf += " " + windowText(control);
    check(deaf.empty(), "every control hears of the new colours" +
                            (deaf.empty() ? std::string() : ", not:" + deaf));
    looksRight(shown, "switched to light");
    toolTipLooksRight(shown, "switched to light");

    apply(HighContrastBlack);
    check(capture(shown.hwnd) == before, "switched back: the window is as it was");
    toolTipLooksRight(shown, "switched back");

    // A theme or settings change (high contrast on or off) repaints the window.
    for (const UINT message : {WM_THEMECHANGED, WM_SETTINGCHANGE}) {
        UpdateWindow(shown.hwnd);
        SendMessageW(shown.hwnd, message, 0, 0);
        RECT update{};
        check(GetUpdateRect(shown.hwnd, &update, FALSE) != FALSE,
              std::string(message == WM_THEMECHANGED ? "WM_THEMECHANGED" : "WM_SETTINGCHANGE") +
                  " repaints the window");
        forms::win32::DeliverPending();
    }
}

} // namespace

int main(int argc, char** argv) {
    forms::Application app(argc, argv);
    std::array<COLORREF, SchemeElements.size()> saved{};
    for (std::size_t i = 0; i < SchemeElements.size(); ++i)
        saved[i] = GetSysColor(SchemeElements[i]);
    try {
        apply(HighContrastBlack);
        const ShownWindow shown;
        looksRight(shown, "high contrast black");
        toolTipLooksRight(shown, "high contrast black");
        messageBoxesLookRight(shown, "high contrast black");
        followsALiveSwitch(shown);
    } catch (const std::exception& error) {
        std::cout << "FAILED  " << error.what() << "\n";
        ++failures;
    }
    SetSysColors(static_cast<int>(SchemeElements.size()), SchemeElements.data(), saved.data());
    std::cout << (failures ? std::to_string(failures) + " failed" : "all passed") << "\n";
    return failures ? 1 : 0;
}
