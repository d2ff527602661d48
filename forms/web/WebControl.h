#pragma once

#include "../Control.h"
#include "../ControlSpec.h"

#include <functional>

namespace forms::web {

// A control of the form, drawn by the native HTML control made for its kind.
class WebControl final : public Control {
public:
    // changed is told of every change of Value made by code; the page reports the user's.
    WebControl(const ControlSpec& spec, int handle, std::function<void(WebControl&)> changed)
        : spec_(spec), handle_(handle), changed_(std::move(changed)) {}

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
    void SetFocus() override;

private:
    ControlSpec spec_;
    int handle_;
    std::function<void(WebControl&)> changed_;
};

} // namespace forms::web
