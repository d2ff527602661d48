#pragma once

#include <string>

namespace forms {

enum class MsgBoxStyle { Exclamation, Critical };

// A modal message box with one OK button.
struct Message {
    std::string prompt;
    MsgBoxStyle style = MsgBoxStyle::Exclamation;
    std::string title;

    friend bool operator==(const Message&, const Message&) = default;
};

} // namespace forms
