#pragma once

#include "CheckBox.h"
#include "CommandButton.h"
#include "ControlKind.h"
#include "Frame.h"
#include "Label.h"
#include "OptionButton.h"
#include "TextBox.h"

namespace forms {

// The handle type of each kind of control.
template <ControlKind Kind> struct HandleOf;
// One line each, as a table; clang-format 14 joins these lines and 19 splits them.
// clang-format off
template <> struct HandleOf<ControlKind::Label> { using Type = Label; };
template <> struct HandleOf<ControlKind::Frame> { using Type = Frame; };
template <> struct HandleOf<ControlKind::CommandButton> { using Type = CommandButton; };
template <> struct HandleOf<ControlKind::CheckBox> { using Type = CheckBox; };
template <> struct HandleOf<ControlKind::OptionButton> { using Type = OptionButton; };
template <> struct HandleOf<ControlKind::TextBox> { using Type = TextBox; };
// clang-format on

} // namespace forms
