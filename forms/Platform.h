#pragma once

// What each toolkit below forms/ supplies; exactly one of them is linked into a program.

#include "Form.h"
#include "Message.h"
#include "table/FormSpec.h"

#include <memory>
#include <string>
#include <vector>

namespace forms::platform {

std::unique_ptr<Form> CreateForm(const FormSpec& spec);
void ShowMessage(const Message& message);
// The languages the user asked the system for, most wanted first.
std::vector<std::string> UserLanguages();
void Beep();
void Quit();

} // namespace forms::platform
