#pragma once

#include "../Control.h"
#include "../ControlSpec.h"

class QWidget;

namespace forms::qt {

// A control of the form, drawn by the Qt widget made for its kind.
class QtControl final : public Control {
public:
    QtControl(const ControlSpec& spec, QWidget& widget) : spec_(spec), widget_(widget) {}

    const ControlSpec& Spec() const { return spec_; }
    QWidget& Widget() const { return widget_; }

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
    QWidget& widget_;
};

} // namespace forms::qt
