#pragma once

#include "../../NativeControl.h"
#include "../../table/ControlSpec.h"

#include <string>

namespace forms::web::page {

// A control of a window written out as the page's HTML at build time: it holds the state the
// window's Load leaves, which the page then starts in.
class PageControl final : public NativeControl {
public:
    explicit PageControl(const ControlSpec& spec)
        : caption_(spec.caption), value_(spec.value), enabled_(spec.enabled), locked_(spec.locked),
          maxLength_(spec.maxLength) {}

    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override { caption_ = caption; }
    bool Value() const override { return value_; }
    void SetValue(bool value) override { value_ = value; }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Locked() const override { return locked_; }
    void SetLocked(bool locked) override { locked_ = locked; }
    int MaxLength() const override { return maxLength_; }
    void SetMaxLength(int length) override { maxLength_ = length; }
    // The page's first focus is the window's first control in tab order.
    void SetFocus() override {}

private:
    std::string caption_;
    bool value_;
    bool enabled_;
    bool locked_;
    int maxLength_;
};

} // namespace forms::web::page
