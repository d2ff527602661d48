#include "Form.h"

namespace forms {

void Form::OnClick(std::string_view name, IndexHandler handler) {
    HandlersFor(name).click = std::move(handler);
}

void Form::OnGotFocus(std::string_view name, IndexHandler handler) {
    HandlersFor(name).gotFocus = std::move(handler);
}

void Form::OnKeyPress(std::string_view name, KeyHandler handler) {
    HandlersFor(name).keyPress = std::move(handler);
}

void Form::Show() {
    if (unloaded_)
        return;
    if (!loaded_) {
        loaded_ = true;
        if (load_)
            load_();
    }
    ShowWindow();
}

void Form::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    CloseWindow();
}

void Form::RaiseClick(std::string_view name, int index) {
    if (const auto* h = FindHandlers(name); h && h->click)
        h->click(index);
}

void Form::RaiseGotFocus(std::string_view name, int index) {
    if (const auto* h = FindHandlers(name); h && h->gotFocus)
        h->gotFocus(index);
}

void Form::RaiseKeyPress(std::string_view name, int index, int& keyAscii) {
    if (const auto* h = FindHandlers(name); h && h->keyPress)
        h->keyPress(index, keyAscii);
}

Form::Handlers& Form::HandlersFor(std::string_view name) {
    auto it = handlers_.find(name);
    if (it == handlers_.end())
        it = handlers_.emplace(std::string(name), Handlers{}).first;
    return it->second;
}

const Form::Handlers* Form::FindHandlers(std::string_view name) const {
    if (unloaded_)
        return nullptr;
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

} // namespace forms
