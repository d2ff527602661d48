#pragma once

#include "../Message.h"
#include "../table/ControlSpec.h"

#include <string>
#include <string_view>
#include <vector>

// The page's side of the forms runtime (forms.js) for the window as a whole; each control
// reaches its own element itself (WebControl).
namespace forms::web::dom {

// The window the page holds (written at build time from the same table, in English), and its
// controls; their texts are the table's, translated here.
void AttachWindow(std::string_view name, std::string_view caption);
// Returns the control's id in the page, its row in the table.
int Attach(const ControlSpec& spec);
// The program runs: the page hands it what the user did meanwhile. first is the id of the
// control the focus starts on, or -1.
void Ready(int first);

// The window goes; the page says the program has ended.
void Close(std::string_view caption);
// Returns once the box is dismissed; the program waits meanwhile (Asyncify).
void ShowMessage(const Message& message);
void Beep();
// The browser's preferred languages (navigator.languages).
std::vector<std::string> Languages();

} // namespace forms::web::dom
