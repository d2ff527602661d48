#include "SystemLibrary.h"

#include <string>

namespace forms::win32 {

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, which headers for Windows 7 need not define.
constexpr DWORD SearchSystemFolder = 0x00000800;

// kernel32 is loaded in every process, from the system folder, before the program's own code.
HMODULE kernel32() {
    return GetModuleHandleW(L"kernel32.dll");
}

// The search flags of LoadLibraryExW came with Windows 8 and an update to Windows 7
// (KB2533623), together with AddDllDirectory: where it is missing, so are the flags.
bool searchFlagsKnown() {
    static const bool known =
        FunctionOf<void*(WINAPI*)(PCWSTR)>(kernel32(), "AddDllDirectory") != nullptr;
    return known;
}

// C:\Windows\System32\name, or empty if Windows does not say where its folder is.
std::wstring inSystemFolder(const wchar_t* name) {
    const UINT size = GetSystemDirectoryW(nullptr, 0);
    if (size == 0)
        return {};
    std::wstring path(size, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), size);
    if (length == 0 || length >= size)
        return {};
    path.resize(length);
    return path + L'\\' + name;
}

} // namespace

void LoadDllsFromSystemFolderOnly() {
    if (const auto setDefault =
            FunctionOf<BOOL(WINAPI*)(DWORD)>(kernel32(), "SetDefaultDllDirectories"))
        setDefault(SearchSystemFolder);
    SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (searchFlagsKnown())
        return LoadLibraryExW(name, nullptr, SearchSystemFolder);
    // A full path is searched nowhere else; the altered search path takes the DLL's own
    // dependencies from its folder too, not from the program's.
    const std::wstring path = inSystemFolder(name);
    return path.empty() ? nullptr
                        : LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace forms::win32
