#pragma once

#include "../Form.h"
#include "../table/FormSpec.h"
#include "Win32Control.h"

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace forms::win32 {

// A form as a modeless dialog box with a fixed border, its controls the standard Windows ones.
// It turns their notifications into the form's events: Click, GotFocus and KeyPress. Its jobs
// each have a file, as on Qt:
//   Win32Form.cpp             the dialog box, and notifications to the form's events
//   Win32CreateControls.cpp   a standard control for each row of the table, and the tooltips
//   Win32Keys.cpp             keys and typed characters, as KeyPress sees them
//   Win32Accessibility.cpp    what assistive technology is told
//   Win32OptionFocus.cpp      the focus among the options of a control array
//   Win32TabOrder.cpp         the order of the tab stops
//   Win32Layout.cpp           places, sizes and fonts for the DPI, and DPI changes
class Win32Form final : public Form {
public:
    static constexpr DWORD WindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    static constexpr DWORD WindowExStyle = 0;

    explicit Win32Form(const FormSpec& spec);
    ~Win32Form() override;

    // A control by its name and index, for test drivers.
    Win32Control& Named(std::string_view name, int index = NoIndex) const {
        return *byId_[IdOf(name, index)];
    }
    // The control of this form a window hwnd belongs to, if any.
    Win32Control* ControlOf(HWND hwnd) const;
    HWND Window() const { return window_; }
    // The form whose top-level window this is, if any.
    static Win32Form* FromWindow(HWND window);

protected:
    NativeControl& Native(ControlId id) override { return *byId_[id]; }
    void ShowWindow() override;
    void CloseWindow() override;

private:
    struct FontDeleter {
        void operator()(HFONT font) const { DeleteObject(font); }
    };
    struct IconDeleter {
        void operator()(HICON icon) const { DestroyIcon(icon); }
    };
    using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;
    using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR control);
    bool HandleDialogMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleControlMessage(Win32Control& control, UINT message, WPARAM wParam, LPARAM lParam);
    void Clicked(const Win32Control& control);
    void Repaint() const;

    void CreateControls();
    void AddToolTips();
    // The controls' descriptions, given once assistive technology first asks about the window.
    void DescribeControls();

    std::optional<LRESULT> HandleKeyMessage(Win32Control& control, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT TypedCharacter(Win32Control& control, WPARAM wParam, LPARAM lParam);
    LRESULT RaiseTyped(Win32Control& control, char32_t character, LPARAM lParam);

    void KeepOptionTabStops(ControlId option);

    std::vector<const ControlSpec*> CreationOrder() const;
    void FocusFirstControl();

    void Layout(UINT dpi);
    RECT OuterRect(UINT dpi) const;
    void DpiChanged(UINT dpi, const RECT& suggested);

    HWND window_ = nullptr;
    HWND toolTips_ = nullptr;
    std::vector<std::unique_ptr<Win32Control>> controls_; // in creation order
    std::vector<Win32Control*> byId_;                     // in the table's order
    std::map<std::pair<int, bool>, Font> fonts_;          // by hundredths of a point, bold
    Icon icon_;
    Icon smallIcon_;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    bool destroying_ = false;
    bool described_ = false;
    // The first half of a character beyond U+FFFF, which arrives as two WM_CHARs.
    wchar_t highSurrogate_ = 0;
};

} // namespace forms::win32
