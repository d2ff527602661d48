#include "../Platform.h"
#include "WebDom.h"
#include "WebForm.h"

namespace forms::platform {

std::unique_ptr<Form> CreateForm(const FormSpec& spec) {
    return std::make_unique<web::WebForm>(spec);
}

void ShowMessage(const Message& message) {
    web::dom::ShowMessage(message);
}

std::vector<std::string> UserLanguages() {
    return web::dom::Languages();
}

void Beep() {
    web::dom::Beep();
}

// The page cannot close itself: the window's Unload has already put the closing line in its
// place, and no handler runs after it.
void Quit() {}

} // namespace forms::platform
