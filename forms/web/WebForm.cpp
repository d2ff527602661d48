#include "WebForm.h"

#include "../ControlLookup.h"
#include "WebDom.h"

#include <emscripten.h>

#include <algorithm>

namespace forms::web {

namespace {

WebForm*& current() {
    static WebForm* form = nullptr;
    return form;
}

bool takesFocus(ControlKind kind) {
    return kind != ControlKind::Label && kind != ControlKind::Frame;
}

} // namespace

WebForm::WebForm(const FormSpec& spec) : caption_(spec.caption) {
    dom::CreateWindow(spec.caption, ToPixels(spec.clientWidth), ToPixels(spec.clientHeight),
                      spec.fontSize);
    for (const ControlSpec& control : spec.controls)
        controls_.push_back(std::make_unique<WebControl>(
            control, dom::Create(control), [this](const WebControl& c) { ValueChanged(c); }));

    // The document's order is the focus order: each control goes into its container in the
    // order of the tab indexes, frames before what they hold.
    std::vector<const WebControl*> order;
    for (const auto& control : controls_)
        order.push_back(control.get());
    std::stable_sort(order.begin(), order.end(), [](const WebControl* a, const WebControl* b) {
        return a->Spec().tabIndex < b->Spec().tabIndex;
    });
    for (const WebControl* control : order) {
        const auto& container = control->Spec().container;
        dom::Place(control->Handle(),
                   container.empty() ? -1 : FindNamed(controls_, container, NoIndex).Handle());
    }
    current() = this;
}

WebForm::~WebForm() {
    MarkUnloaded();
    if (current() == this)
        current() = nullptr;
}

WebForm* WebForm::Current() {
    return current();
}

Control& WebForm::operator()(std::string_view name, int index) {
    return FindNamed(controls_, name, index);
}

void WebForm::ShowWindow() {
    const auto first = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) {
        return takesFocus(c->Spec().kind) && c->Spec().enabled &&
               std::none_of(controls_.begin(), controls_.end(), [&](const auto& other) {
                   return takesFocus(other->Spec().kind) && other->Spec().enabled &&
                          other->Spec().tabIndex < c->Spec().tabIndex;
               });
    });
    if (first != controls_.end())
        (*first)->SetFocus();
}

void WebForm::CloseWindow() {
    dom::Close(caption_);
}

void WebForm::ValueChanged(const WebControl& control) {
    // Click after every change of a check box; an option's once it is the selected one.
    const ControlSpec& spec = control.Spec();
    if (spec.kind == ControlKind::CheckBox || control.Value())
        RaiseClick(spec.name, spec.index);
}

int WebForm::Handle(int handle, Event event, int code) {
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [&](const auto& c) { return c->Handle() == handle; });
    if (it == controls_.end() || Unloaded())
        return code;
    const WebControl& control = **it;
    const ControlSpec& spec = control.Spec();
    switch (event) {
    case Event::Click:
        RaiseClick(spec.name, spec.index);
        break;
    case Event::Change:
        ValueChanged(control);
        break;
    case Event::Focus:
        // The page or its tab coming back to the front, or a message box closing, hands the
        // focus back to the control that had it: that is no GotFocus.
        if (handle != lastFocus_) {
            lastFocus_ = handle;
            RaiseGotFocus(spec.name, spec.index);
        }
        break;
    case Event::Key:
        if (spec.kind == ControlKind::TextBox)
            RaiseKeyPress(spec.name, spec.index, code);
        break;
    }
    return code;
}

} // namespace forms::web

// The page's events come in here (forms.js).
extern "C" EMSCRIPTEN_KEEPALIVE int pelmora_event(int handle, int event, int code) {
    auto* form = forms::web::WebForm::Current();
    return form ? form->Handle(handle, static_cast<forms::web::WebForm::Event>(event), code) : code;
}
