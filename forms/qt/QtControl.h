#pragma once

#include "../NativeControl.h"
#include "../table/FormSpec.h"

class QWidget;

namespace forms::qt {

// A control of the form, drawn by the Qt widget made for its kind.
class QtControl final : public NativeControl {
public:
    QtControl(ControlId id, const ControlSpec& spec, QWidget& widget)
        : id_(id), spec_(spec), widget_(widget) {}

    ControlId Id() const { return id_; }

    const ControlSpec& Spec() const { return spec_; }
    QWidget& Widget() const { return widget_; }
    // Whether its value is being set by code, which the form reports itself.
    bool SettingByCode() const { return settingByCode_; }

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
    QWidget& widget_;
    bool settingByCode_ = false;
};

} // namespace forms::qt
