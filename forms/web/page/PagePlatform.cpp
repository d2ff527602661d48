#include "../../Platform.h"
#include "PageForm.h"

// At build time nothing is shown, asked or heard.
namespace forms::platform {

std::unique_ptr<Form> CreateForm(const FormSpec& spec) {
    return std::make_unique<web::page::PageForm>(spec);
}

void ShowMessage(const Message& /*message*/) {}

void Beep() {}

void Quit() {}

} // namespace forms::platform
