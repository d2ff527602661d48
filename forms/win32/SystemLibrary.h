#pragma once

#include <windows.h>

namespace forms::win32 {

// Windows' own DLLs come from the system folder alone. Windows looks for a DLL named without a
// path in the program's own folder before its system folder, and in the current folder too: a
// file planted there under a system DLL's name (the Downloads folder, an unpacked zip) would run
// as this program.

// Once, at start, before any DLL is loaded by name: every DLL loaded later, by this program or
// by Windows' own DLLs on its behalf, is looked for in the system folder only, and the current
// folder is taken out of the search where that is all an old Windows can do.
void LoadDllsFromSystemFolderOnly();

// The system DLL `name` (a file name such as L"shcore.dll", no path), loaded from the system
// folder; nullptr where this Windows has no such DLL.
HMODULE LoadSystemLibrary(const wchar_t* name);

// A function of a module, or nullptr where it has none of that name.
template <typename Function> Function FunctionOf(HMODULE module, const char* name) {
    if (!module)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A function of a system DLL, or nullptr where this Windows lacks it: for the functions newer
// versions of Windows added, looked up at run time so that older ones still start the program.
template <typename Function> Function SystemFunction(const wchar_t* dll, const char* name) {
    return FunctionOf<Function>(LoadSystemLibrary(dll), name);
}

} // namespace forms::win32
