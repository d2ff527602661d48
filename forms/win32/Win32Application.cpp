#include "../Application.h"

#include "MessageLoop.h"
#include "SystemLibrary.h"

#include <windows.h>

#include <commctrl.h>

namespace forms {

struct Application::Impl {};

Application::Application(int& /*argc*/, char** /*argv*/) : impl_(std::make_unique<Impl>()) {
    // First of all, before the common controls or anything else load DLLs by name.
    win32::LoadDllsFromSystemFolderOnly();
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

Application::~Application() = default;

int Application::Run() {
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0)
        win32::Deliver(message);
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

} // namespace forms
