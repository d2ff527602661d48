#pragma once

#include "ControlSpec.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// A toolkit's control by the name and index its row in the table gives it.
template <typename ToolkitControl>
ToolkitControl& FindNamed(const std::vector<std::unique_ptr<ToolkitControl>>& controls,
                          std::string_view name, int index) {
    const auto it = std::find_if(controls.begin(), controls.end(), [&](const auto& control) {
        return control->Spec().name == name && control->Spec().index == index;
    });
    if (it == controls.end())
        throw std::out_of_range("no control " + std::string(name) + "(" + std::to_string(index) +
                                ")");
    return **it;
}

} // namespace forms
