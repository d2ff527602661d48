#include "../Platform.h"

#include "Text.h"
#include "Win32Form.h"

#include <windows.h>

namespace forms::platform {

std::unique_ptr<Form> CreateForm(const FormSpec& spec) {
    return std::make_unique<win32::Win32Form>(spec);
}

void ShowMessage(const Message& message) {
    const UINT icon = message.style == MsgBoxStyle::Critical ? MB_ICONSTOP : MB_ICONEXCLAMATION;
    MessageBoxW(GetActiveWindow(), win32::Widen(message.prompt).c_str(),
                win32::Widen(message.title).c_str(), MB_OK | icon);
}

void Beep() {
    MessageBeep(MB_OK);
}

void Quit() {
    PostQuitMessage(0);
}

} // namespace forms::platform
