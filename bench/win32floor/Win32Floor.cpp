// The floor for pelmora.exe's start-up: one window of Pelmora's size holding one static label,
// built with the same MinGW-w64 toolchain and flags, nothing else.

#include <windows.h>

namespace {

// Pelmora's client area at 96 dpi; the report prints both sizes beside each other.
constexpr int Width = 625;
constexpr int Height = 284;
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Floor";
    RegisterClassW(&windowClass);

    RECT frame{0, 0, Width, Height};
    AdjustWindowRectEx(&frame, Style, FALSE, 0);
    HWND window = CreateWindowExW(0, L"Floor", L"Floor", Style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    CreateWindowExW(0, L"STATIC", L"Floor", WS_CHILD | WS_VISIBLE, 12, 12, 100, 20, window, nullptr,
                    instance, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
