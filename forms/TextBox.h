#pragma once

#include "Control.h"
#include "WithFocus.h"

#include <string>
#include <string_view>

namespace forms {

// One line of text; typing raises KeyPress, which may change or refuse the character.
class TextBox final : public WithFocus<Control> {
public:
    using WithFocus<Control>::WithFocus;

    std::string Text() const { return Native().Caption(); }
    void SetText(std::string_view text) { Native().SetCaption(text); }
    // A locked text box shows its text but takes no edits.
    bool Locked() const { return Native().Locked(); }
    void SetLocked(bool locked) { Native().SetLocked(locked); }
    // The most characters it takes; 0 is no limit.
    int MaxLength() const { return Native().MaxLength(); }
    void SetMaxLength(int length) { Native().SetMaxLength(length); }
};

} // namespace forms
