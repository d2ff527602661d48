#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string_view>

namespace pelmora::test {

// The tooltip control a window owns, made by this thread; null if it has none.
inline HWND OwnedToolTips(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    struct Finder {
        static BOOL CALLBACK Visit(HWND window, LPARAM data) {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t name[64]{};
            GetClassNameW(window, name, 64);
            if (std::wstring_view(name) == TOOLTIPS_CLASSW &&
                GetWindow(window, GW_OWNER) == s.owner) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        }
    };
    EnumThreadWindows(GetCurrentThreadId(), &Finder::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace pelmora::test
