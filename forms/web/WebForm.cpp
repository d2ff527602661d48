/*
 * Builds a form from native HTML controls on the page and routes the page's events to it. The
 * constructor attaches the window and then each control, keeping one WebControl per table row. It
 * requires the page to number each control as its row in the table, because Dispatch uses the
 * page's number as an index into controls_. The form made last becomes the one that pelmora_event
 * hands events to, until it is destroyed.
 */
#include "WebForm.h"

#include "../table/Event.h"
#include "WebDom.h"

#include <emscripten.h>

#include <algorithm>
#include <stdexcept>

namespace forms::web {

namespace {

WebForm*& current() {
    static WebForm* form = nullptr;
    return form;
}

} // namespace

WebForm::WebForm(const FormSpec& spec) : Form(spec), caption_(spec.caption) {
    dom::AttachWindow(spec.name, spec.caption);
    for (ControlId id = 0; id < spec.controls.size(); ++id) {
        controls_.push_back(std::make_unique<WebControl>(id, spec.controls[id]));
        // Attach must return the row number; a mismatch would make later events reach the wrong
        // control.
        if (dom::Attach(spec.controls[id]) != static_cast<int>(id))
            throw std::logic_error("the page numbers the controls otherwise than the table");
    }
    // Set only after every control is attached; a later WebForm replaces this one.
    current() = this;
}

WebForm::~WebForm() {
    MarkUnloaded();
    // The check keeps the destruction of an older form from cutting off a newer one.
    if (current() == this)
        current() = nullptr;
}

WebForm* WebForm::Current() {
    return current();
}

void WebForm::ShowWindow() {
    // The focus starts on the enabled control first in tab order.
    const WebControl* first = nullptr;
    for (const auto& control : controls_) {
        const ControlSpec& spec = control->Spec();
        // The strict < keeps the earliest row on ties: tab indexes 3, 1, 1 pick the second
        // control.
        if (TakesFocus(spec.kind) && control->Enabled() &&
            (!first || spec.tabIndex < first->Spec().tabIndex))
            first = control.get();
    }
    // -1 tells the page that no control takes the first focus.
    dom::Ready(first ? static_cast<int>(first->Id()) : -1);
}

void WebForm::CloseWindow() {
    dom::Close(caption_);
}

int WebForm::Dispatch(int id, PageEvent event, int code) {
    // Unknown ids and a form that is already unloaded raise nothing, and code comes back as given.
    if (id < 0 || static_cast<std::size_t>(id) >= controls_.size() || Unloaded())
        return code;
    const WebControl& control = *controls_[static_cast<std::size_t>(id)];
    switch (event) {
    case PageEvent::Click:
        RaiseClick(control.Id());
        break;
    case PageEvent::Change:
        ValueChanged(control.Id(), control.Value());
        break;
    case PageEvent::Focus:
        FocusArrived(control.Id());
        break;
    case PageEvent::Key:
        if (Raises(control.Spec().kind, Event::KeyPress))
            RaiseKeyPress(control.Id(), code);
        break;
    }
    return code;
}

} // namespace forms::web

// The page's events come in here (forms.js).
extern "C" EMSCRIPTEN_KEEPALIVE int pelmora_event(int id, int event, int code) {
    auto* form = forms::web::WebForm::Current();
    // With no current form, the page gets its code back untouched.
    return form ? form->Dispatch(id, static_cast<forms::web::WebForm::PageEvent>(event), code)
                : code;
}
