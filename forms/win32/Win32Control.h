#pragma once

#include "../NativeControl.h"
#include "../table/FormSpec.h"

#include <windows.h>

namespace forms::win32 {

// A control of the form, drawn by the standard Windows control made for its kind.
class Win32Control final : public NativeControl {
public:
    Win32Control(ControlId id, const ControlSpec& spec, HWND hwnd);

    ControlId Id() const { return id_; }
    const ControlSpec& Spec() const { return spec_; }
    HWND Hwnd() const { return hwnd_; }

    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;
    bool Value() const override;
    void SetValue(bool value) override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    bool Locked() const override;
    void SetLocked(bool locked) override;
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int length) override;
    void SetFocus() override;

    // An option: Tab enters a group of options at the selected one.
    void KeepTabStop();

private:
    bool Checkable() const;

    ControlId id_;
    ControlSpec spec_;
    HWND hwnd_;
    int maxLength_ = 0;
};

} // namespace forms::win32
