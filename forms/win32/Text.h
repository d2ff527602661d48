#pragma once

#include <string>
#include <string_view>

namespace forms::win32 {

// The forms interface speaks UTF-8; Windows' own API speaks UTF-16.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

} // namespace forms::win32
