/*
 * Finds the DPI of a window or monitor. It prefers the per-window function, then the per-monitor
 * function, and falls back to the screen's one system DPI. Each newer function is looked up once,
 * on first use, through a function-local static. WindowRectForClient does the same for the
 * DPI-aware frame adjustment.
 */
#include "Dpi.h"

#include "SystemLibrary.h"

namespace forms::win32 {

namespace {

UINT systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A screen that reports 0 or less counts as the default DPI, so callers never divide by zero.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// Windows 10's own DPI of a window, or 0 where it has none.
UINT windowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Static, so user32 is searched only on the first call; a null result stays null for the whole
    // run.
    static const auto getDpiForWindow =
        SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    // Returns 0 for a null window or a missing function, which sends callers to the next source.
    return getDpiForWindow && window ? getDpiForWindow(window) : 0;
}

} // namespace

UINT DpiOfWindow(HWND window) {
    if (const UINT dpi = windowDpi(window); dpi > 0)
        return dpi;
    return systemDpi();
}

UINT DpiOfMonitor(HMONITOR monitor, HWND windowOnIt) {
    // The window is asked only while it actually lies on that monitor.
    if (windowOnIt && monitor && MonitorFromWindow(windowOnIt, MONITOR_DEFAULTTONULL) == monitor)
        if (const UINT dpi = windowDpi(windowOnIt); dpi > 0)
            return dpi;
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor =
        SystemFunction<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0;
    UINT y = 0;
    // Only the vertical value is used, and a y of 0 falls through to the system DPI.
    if (getDpiForMonitor && monitor && SUCCEEDED(getDpiForMonitor(monitor, 0, &x, &y)) && y > 0)
        return y;
    return systemDpi();
}

RECT WindowRectForClient(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi =
        SystemFunction<AdjustFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    // The fallback ignores dpi and sizes the frame for the system DPI; FALSE means there is no
    // menu.
    if (!adjustForDpi || !adjustForDpi(&client, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

} // namespace forms::win32
