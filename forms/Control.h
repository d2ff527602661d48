#pragma once

#include <string>
#include <string_view>

namespace forms {

// One control of a form, whatever toolkit draws it. Properties that do not apply to a control's
// kind read as false or empty and ignore writes.
class Control {
public:
    virtual ~Control() = default;

    // The caption, or a text box's text.
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    std::string Text() const { return Caption(); }
    void SetText(std::string_view text) { SetCaption(text); }

    // Checked (check box) or selected (option button). A change raises Click.
    virtual bool Value() const = 0;
    virtual void SetValue(bool value) = 0;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // A locked text box shows its text but takes no edits.
    virtual bool Locked() const = 0;
    virtual void SetLocked(bool locked) = 0;

    virtual void SetFocus() = 0;

protected:
    Control() = default;
    Control(const Control&) = default;
    Control& operator=(const Control&) = default;
};

} // namespace forms
