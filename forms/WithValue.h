#pragma once

namespace forms {

// Adds the checked (or selected) state to a control handle; a change raises Click.
template <typename Base> class WithValue : public Base {
public:
    using Base::Base;

    bool Value() const { return this->Native().Value(); }
    void SetValue(bool value) { this->Native().SetValue(value); }
};

} // namespace forms
