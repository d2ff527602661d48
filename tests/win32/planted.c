/* A DLL to plant beside a program under the name of one of Windows' own DLLs, as an attacker
 * would in a Downloads folder. If it is ever loaded, it leaves the file NAME.dll.ran beside
 * itself. Its DPI functions report 288 DPI: a program that took them would show a window three
 * times too large. */
/* Headers of a Windows that has no DPI functions of its own, to declare them here. */
#define WINVER 0x0601
#define _WIN32_WINNT 0x0601
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH + 8];
        const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            lstrcatW(path, L".ran");
            HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
        }
    }
    return TRUE;
}

__declspec(dllexport) UINT WINAPI GetDpiForWindow(HWND window) {
    (void)window;
    return 288;
}

__declspec(dllexport) HRESULT WINAPI
    GetDpiForMonitor(HMONITOR monitor, int kind, UINT* x, UINT* y) {
    (void)monitor;
    (void)kind;
    *x = *y = 288;
    return S_OK;
}
