#pragma once

#include <string>
#include <string_view>

namespace forms {

// What a toolkit implements for each control it creates: the toolkit's widget behind the
// kind-typed handles (Label, CheckBox, TextBox ...). The runtime calls an operation only on the
// kinds whose handle offers it, so a toolkit need not make sense of the others.
class NativeControl {
public:
    virtual ~NativeControl() = default;

    // The caption, or a text box's text.
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;

    // Check boxes and option buttons: checked, or selected. A change raises Click.
    virtual bool Value() const = 0;
    virtual void SetValue(bool value) = 0;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // Text boxes: a locked one shows its text but takes no edits; 0 is no length limit.
    virtual bool Locked() const = 0;
    virtual void SetLocked(bool locked) = 0;
    virtual int MaxLength() const = 0;
    virtual void SetMaxLength(int length) = 0;

    // Controls that take the focus.
    virtual void SetFocus() = 0;

protected:
    NativeControl() = default;
    NativeControl(const NativeControl&) = default;
    NativeControl& operator=(const NativeControl&) = default;
};

} // namespace forms
