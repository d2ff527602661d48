#pragma once

namespace forms::qt {

// Qt's own words that the window shows (the value box's context menu, the names of keys in its
// shortcuts) in the program's language from its catalogue; Qt's translations are not loaded.
// Once per application; later calls do nothing.
void TranslateQtsOwnWords();

} // namespace forms::qt
