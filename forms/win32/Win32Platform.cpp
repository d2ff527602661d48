#include "../Language.h"
#include "../Platform.h"

#include "Text.h"
#include "Win32Form.h"
#include "Win32Language.h"

#include <windows.h>

#include <utility>

namespace forms::platform {

std::unique_ptr<Form> CreateForm(const FormSpec& spec) {
    return std::make_unique<win32::Win32Form>(spec);
}

namespace {

// The message box's button says OK in the program's language rather than the system's: its
// text is set as the box is about to show.
HHOOK& messageHook() {
    static HHOOK hook = nullptr;
    return hook;
}

LRESULT CALLBACK NameOkButton(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        SetDlgItemTextW(reinterpret_cast<HWND>(wParam), IDOK, win32::Widen(Tr(N_("OK"))).c_str());
        UnhookWindowsHookEx(std::exchange(messageHook(), nullptr));
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void ShowMessage(const Message& message) {
    const UINT icon = message.style == MsgBoxStyle::Critical ? MB_ICONSTOP : MB_ICONEXCLAMATION;
    messageHook() = SetWindowsHookExW(WH_CBT, &NameOkButton, nullptr, GetCurrentThreadId());
    MessageBoxW(GetActiveWindow(), win32::Widen(message.prompt).c_str(),
                win32::Widen(message.title).c_str(), MB_OK | icon);
    if (messageHook())
        UnhookWindowsHookEx(std::exchange(messageHook(), nullptr));
}

std::vector<std::string> UserLanguages() {
    return win32::PreferredLanguages();
}

void Beep() {
    MessageBeep(MB_OK);
}

void Quit() {
    PostQuitMessage(0);
}

} // namespace forms::platform
