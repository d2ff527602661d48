#pragma once

#include <string>
#include <string_view>

namespace forms {

// Adds the caption to a control handle.
template <typename Base> class WithCaption : public Base {
public:
    using Base::Base;

    std::string Caption() const { return this->Native().Caption(); }
    void SetCaption(std::string_view caption) { this->Native().SetCaption(caption); }
};

} // namespace forms
