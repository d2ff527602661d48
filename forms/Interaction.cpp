/*
 * Routes message boxes and the beep through replaceable hooks held in function-local statics,
 * falling back to the platform's own when a hook is empty; End only asks the platform to quit.
 */
#include "Interaction.h"

#include "Platform.h"

#include <utility>

namespace forms {

namespace {
MsgBoxFunction& msgBoxFunction() {
    static MsgBoxFunction function;
    return function;
}
BeepFunction& beepFunction() {
    static BeepFunction function;
    return function;
}
} // namespace

MsgBoxFunction SetMsgBoxFunction(MsgBoxFunction function) {
    // std::exchange stores the new hook and hands back the old one for restoring.
    return std::exchange(msgBoxFunction(), std::move(function));
}

BeepFunction SetBeepFunction(BeepFunction function) {
    return std::exchange(beepFunction(), std::move(function));
}

void MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title) {
    const Message message{std::string(prompt), style, std::string(title)};
    if (const auto& function = msgBoxFunction())
        function(message);
    else
        platform::ShowMessage(message);
}

void Beep() {
    if (const auto& function = beepFunction())
        function();
    else
        platform::Beep();
}

void End() {
    platform::Quit();
}

} // namespace forms
