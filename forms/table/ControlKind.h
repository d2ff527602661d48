/*
 * The kinds of control a window's table can describe.
 */
#pragma once

namespace forms {

enum class ControlKind { Label, Frame, CommandButton, CheckBox, OptionButton, TextBox };

} // namespace forms
