// The user's languages as Windows keeps them.
#include "Win32Language.h"

#include "SystemLibrary.h"
#include "Text.h"

#include <windows.h>

namespace forms::win32 {

std::vector<std::string> PreferredLanguages() {
    // Looked up at run time, as the newer DPI functions are.
    using PreferredFn = BOOL(WINAPI*)(DWORD, PULONG, PZZWSTR, PULONG);
    static const auto preferred =
        SystemFunction<PreferredFn>(L"kernel32.dll", "GetUserPreferredUILanguages");
    std::vector<std::string> languages;
    ULONG count = 0;
    ULONG size = 0;
    if (preferred && preferred(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        // A list of names, each ended by a null character, the list by another.
        std::wstring list(size, L'\0');
        if (preferred(MUI_LANGUAGE_NAME, &count, list.data(), &size))
            for (const wchar_t* name = list.c_str(); *name; name += wcslen(name) + 1)
                languages.push_back(Narrow(name));
    }
    if (languages.empty()) {
        // The oldest systems know only the one user interface language.
        const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
        wchar_t language[9] = {};
        wchar_t country[9] = {};
        if (GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, language, 9) > 0) {
            std::string name = Narrow(language);
            if (GetLocaleInfoW(locale, LOCALE_SISO3166CTRYNAME, country, 9) > 0)
                name += "-" + Narrow(country);
            languages.push_back(name);
        }
    }
    return languages;
}

} // namespace forms::win32
