#include "../../Platform.h"
#include "PageForm.h"

// At build time nothing is shown, asked or heard.
namespace forms::platform {

std::unique_ptr<Form> CreateForm(const FormSpec& spec) {
    return std::make_unique<web::page::PageForm>(spec);
}

void ShowMessage(const Message& /*message*/) {}

// The page is written in the program's own English; the program shows the user's language
// once it runs.
std::vector<std::string> UserLanguages() {
    return {};
}

void Beep() {}

void Quit() {}

} // namespace forms::platform
