#pragma once

namespace forms {

// Adds the focus to the handle of a control that takes it.
template <typename Base> class WithFocus : public Base {
public:
    using Base::Base;

    void SetFocus() { this->Native().SetFocus(); }
};

} // namespace forms
