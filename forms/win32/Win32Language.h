#pragma once

#include <string>
#include <vector>

namespace forms::win32 {

// The user's preferred user interface languages, most wanted first ("de-DE").
std::vector<std::string> PreferredLanguages();

} // namespace forms::win32
