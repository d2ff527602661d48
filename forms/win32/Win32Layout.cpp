// Places, sizes and fonts for the DPI of the monitor the window is on, and again whenever
// Windows reports that it changed.
#include "Win32Form.h"

#include "Dpi.h"

#include <utility>

namespace forms::win32 {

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
        SetWindowPos(control->Hwnd(), nullptr, left, top, TwipsToPixels(spec.width, dpi),
                     TwipsToPixels(spec.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);

        const std::pair key{static_cast<int>(spec.fontSize * 100 + 0.5), spec.bold};
        auto& font = fonts_[key];
        if (!font)
            font.reset(CreateFontW(-PointsToPixels(spec.fontSize, dpi), 0, 0, 0,
                                   spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
        SendMessageW(control->Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    const RECT outer = OuterRect(dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form::DpiChanged(UINT dpi, const RECT& suggested) {
    Layout(dpi);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace forms::win32
