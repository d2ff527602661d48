#pragma once

#include <windows.h>

namespace forms::win32 {

// The top-level windows of the forms that are loaded; the event loop gives them the dialog
// keyboard interface (Tab, arrow keys, Enter) and ends when the last one goes.
void RegisterFormWindow(HWND window);
void UnregisterFormWindow(HWND window);
bool IsFormWindow(HWND window);
bool AnyFormWindow();

// Hands one message to its window, through the keyboard interface of the form it belongs to.
void Deliver(MSG& message);
// Delivers every message already waiting, without blocking.
void DeliverPending();

} // namespace forms::win32
