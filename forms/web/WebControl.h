#pragma once

#include "../FormSpec.h"
#include "../NativeControl.h"

#include <functional>

namespace forms::web {

// A control of the form, drawn by the native HTML control made for its kind.
class WebControl final : public NativeControl {
public:
    // changed is told of every change of Value made by code; the page reports the user's.
    WebControl(ControlId id, const ControlSpec& spec, int handle,
               std::function<void(const WebControl&)> changed)
        : id_(id), spec_(spec), handle_(handle), changed_(std::move(changed)) {}

    ControlId Id() const { return id_; }
    const ControlSpec& Spec() const { return spec_; }
    int Handle() const { return handle_; }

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
    int handle_;
    std::function<void(const WebControl&)> changed_;
};

} // namespace forms::web
