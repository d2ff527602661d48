#pragma once

// The handles the window's code reads and writes its controls through, one class per kind of
// control. Each kind offers the properties that kind has, so that using one it lacks does not
// compile. Handles are cheap copies and stay valid as long as the form.

#include "NativeControl.h"
#include "table/ControlKind.h"
#include "table/FormSpec.h"

#include <string>
#include <string_view>

namespace forms {

class Form;

// What every kind has: the form's control behind the handle, and whether it is enabled.
class ControlHandle {
public:
    ControlHandle(Form& form, ControlId id) : form_(&form), id_(id) {}

    bool Enabled() const { return Native().Enabled(); }
    void SetEnabled(bool enabled) { Native().SetEnabled(enabled); }

protected:
    NativeControl& Native() const;
    // Through the form, which raises the Click the change brings.
    void SetNativeValue(bool value);

private:
    Form* form_;
    ControlId id_;
};

// The properties some kinds share, added to a handle.
template <typename Base> class WithCaption : public Base {
public:
    using Base::Base;

    std::string Caption() const { return this->Native().Caption(); }
    void SetCaption(std::string_view caption) { this->Native().SetCaption(caption); }
};

template <typename Base> class WithFocus : public Base {
public:
    using Base::Base;

    void SetFocus() { this->Native().SetFocus(); }
};

// Checked, or selected; a change raises Click.
template <typename Base> class WithValue : public Base {
public:
    using Base::Base;

    bool Value() const { return this->Native().Value(); }
    void SetValue(bool value) { this->SetNativeValue(value); }
};

// Static text; its caption may name the control it stands for.
class Label final : public WithCaption<ControlHandle> {
public:
    using WithCaption::WithCaption;
};

// A captioned box around other controls.
class Frame final : public WithCaption<ControlHandle> {
public:
    using WithCaption::WithCaption;
};

// A push button: raises Click.
class CommandButton final : public WithCaption<WithFocus<ControlHandle>> {
public:
    using WithCaption::WithCaption;
};

// Checked or not; every change, by the user or by code, raises Click.
class CheckBox final : public WithValue<WithCaption<WithFocus<ControlHandle>>> {
public:
    using WithValue::WithValue;
};

// One of a control array of exclusive options; becoming the selected one raises Click.
class OptionButton final : public WithValue<WithCaption<WithFocus<ControlHandle>>> {
public:
    using WithValue::WithValue;
};

// One line of text; typing raises KeyPress, which may change or refuse the character.
class TextBox final : public WithFocus<ControlHandle> {
public:
    using WithFocus::WithFocus;

    std::string Text() const { return Native().Caption(); }
    void SetText(std::string_view text) { Native().SetCaption(text); }
    // A locked text box shows its text but takes no edits.
    bool Locked() const { return Native().Locked(); }
    void SetLocked(bool locked) { Native().SetLocked(locked); }
    // The most characters it takes; 0 is no limit.
    int MaxLength() const { return Native().MaxLength(); }
    void SetMaxLength(int length) { Native().SetMaxLength(length); }
};

// The handle type of each kind of control.
template <ControlKind Kind> struct HandleOf;
// One line each, kept as a table to read down.
// clang-format off
template <> struct HandleOf<ControlKind::Label> { using Type = Label; };
template <> struct HandleOf<ControlKind::Frame> { using Type = Frame; };
template <> struct HandleOf<ControlKind::CommandButton> { using Type = CommandButton; };
template <> struct HandleOf<ControlKind::CheckBox> { using Type = CheckBox; };
template <> struct HandleOf<ControlKind::OptionButton> { using Type = OptionButton; };
template <> struct HandleOf<ControlKind::TextBox> { using Type = TextBox; };
// clang-format on

} // namespace forms
