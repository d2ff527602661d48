#pragma once

#include "../Message.h"
#include "../table/ControlSpec.h"

#include <string>
#include <string_view>
#include <vector>

// The page's side of the forms runtime (forms.js), one call each.
namespace forms::web::dom {

// The caption is the table's, translated here, as every text of the table is in Create.
void CreateWindow(std::string_view caption, int width, int height, double points);
// Returns the control's handle.
int Create(const ControlSpec& spec);
// Into the frame with the handle container, or the window for -1; in tab order.
void Place(int handle, int container);

std::string Caption(int handle);
void SetCaption(int handle, std::string_view caption);
bool Checked(int handle);
void SetChecked(int handle, bool value);
bool Enabled(int handle);
void SetEnabled(int handle, bool enabled);
bool Locked(int handle);
void SetLocked(int handle, bool locked);
// 0 is no limit.
int MaxLength(int handle);
void SetMaxLength(int handle, int length);
void Focus(int handle);

// The window goes; the page says the program has ended.
void Close(std::string_view caption);
// Returns once the box is dismissed; the program waits meanwhile (Asyncify).
void ShowMessage(const Message& message);
void Beep();
// The browser's preferred languages (navigator.languages).
std::vector<std::string> Languages();

} // namespace forms::web::dom
