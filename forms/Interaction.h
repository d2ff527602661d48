#pragma once

#include "Message.h"

#include <functional>
#include <string_view>

namespace forms {

// Message boxes and the beep go through one replaceable function each, so that tests can record
// them. By default they reach the toolkit's own.
using MsgBoxFunction = std::function<void(const Message&)>;
using BeepFunction = std::function<void()>;

// Each returns the function it replaces; an empty function restores the toolkit's.
MsgBoxFunction SetMsgBoxFunction(MsgBoxFunction function);
BeepFunction SetBeepFunction(BeepFunction function);

// Returns once the user has dismissed the box.
void MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title);
void Beep();
// Ends the program: the event loop returns as soon as the current handler does.
void End();

} // namespace forms
