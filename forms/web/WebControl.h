#pragma once

#include "../NativeControl.h"
#include "../table/FormSpec.h"

namespace forms::web {

// A control of the form, drawn by the native HTML control made for its kind.
class WebControl final : public NativeControl {
public:
    WebControl(ControlId id, const ControlSpec& spec) : id_(id), spec_(spec) {}

    ControlId Id() const { return id_; }
    const ControlSpec& Spec() const { return spec_; }

    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;
    bool Value() const override;
    void SetValue(bool value) override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    bool Locked() const override;
    void SetLocked(bool locked) override;
    int MaxLength() const override;
    void SetMaxLength(int length) override;
    void SetFocus() override;

private:
    ControlId id_;
    ControlSpec spec_;
};

} // namespace forms::web
