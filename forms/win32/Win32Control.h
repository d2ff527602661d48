#pragma once

#include "../FormSpec.h"
#include "../NativeControl.h"

#include <windows.h>

namespace forms::win32 {

class Win32Form;

// A control of the form, drawn by the standard Windows control made for its kind.
class Win32Control final : public NativeControl {
public:
    Win32Control(Win32Form& form, ControlId id, const ControlSpec& spec, HWND handle);

    ControlId Id() const { return id_; }
    const ControlSpec& Spec() const { return spec_; }
    HWND Handle() const { return handle_; }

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

    // The check state last reported as Click; Windows itself sends no notice when code changes
    // it, so a difference from Value() is a change not yet reported.
    bool ReportedValue() const { return reported_; }
    void SetReportedValue(bool value) { reported_ = value; }

private:
    bool Checkable() const;

    Win32Form& form_;
    ControlId id_;
    ControlSpec spec_;
    HWND handle_;
    bool reported_;
    int maxLength_ = 0;
};

} // namespace forms::win32
