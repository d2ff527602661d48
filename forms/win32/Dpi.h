#pragma once

#include <windows.h>

namespace forms::win32 {

// Dots per inch of a window or a monitor. The per-monitor functions arrived with Windows 8.1
// and 10, so they are looked up at run time; older systems report the one system DPI.
UINT DpiOfWindow(HWND window);
// The monitor's DPI; a window already on it is asked instead where Windows can tell a window's
// DPI, which spares loading shcore.dll.
UINT DpiOfMonitor(HMONITOR monitor, HWND windowOnIt = nullptr);
// The outer rectangle of a window whose client area is `client`, at the given DPI.
RECT WindowRectForClient(RECT client, DWORD style, DWORD exStyle, UINT dpi);

// Twips and points to device pixels, rounding to the nearest.
constexpr int TwipsToPixels(int twips, UINT dpi) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    return static_cast<int>((scaled + (scaled >= 0 ? 720 : -720)) / 1440);
}
constexpr int PointsToPixels(double points, UINT dpi) {
    return static_cast<int>(points * dpi / 72.0 + 0.5);
}

} // namespace forms::win32
