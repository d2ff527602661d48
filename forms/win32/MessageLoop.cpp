/*
 * Keeps a process-wide list of the top-level form windows. Deliver passes each message for such a
 * window, or for any control inside one, through IsDialogMessageW so that Tab, the arrow keys and
 * Enter work. Other messages are translated and dispatched as usual.
 */
#include "MessageLoop.h"

#include <algorithm>
#include <vector>

namespace forms::win32 {

namespace {
std::vector<HWND>& formWindows() {
    static std::vector<HWND> windows;
    return windows;
}
} // namespace

void RegisterFormWindow(HWND window) {
    formWindows().push_back(window);
}

void UnregisterFormWindow(HWND window) {
    // Removes every copy, so a window that was registered twice still leaves the list.
    std::erase(formWindows(), window);
}

bool IsFormWindow(HWND window) {
    return std::find(formWindows().begin(), formWindows().end(), window) != formWindows().end();
}

bool AnyFormWindow() {
    return !formWindows().empty();
}

void Deliver(MSG& message) {
    // GA_ROOT maps a child control's message to its form's top-level window.
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && IsFormWindow(root) && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void DeliverPending() {
    MSG message;
    // A WM_QUIT taken from the queue here is discarded rather than delivered.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message != WM_QUIT)
            Deliver(message);
}

} // namespace forms::win32
