#pragma once

#include "../Form.h"
#include "../table/FormSpec.h"
#include "WebControl.h"

#include <memory>
#include <string>
#include <vector>

namespace forms::web {

// A form as a fixed panel of native HTML controls centred in the page. It turns the page's events
// into the form's: Click, GotFocus and KeyPress.
class WebForm final : public Form {
public:
    // What the page reports of a control; the numbers forms.js sends.
    enum class PageEvent { Click = 0, Change = 1, Focus = 2, Key = 3 };

    explicit WebForm(const FormSpec& spec);
    ~WebForm() override;

    // The one form the page's events go to, if any.
    static WebForm* Current();
    // Hands an event of the control with this id, its row in the table, to the form. Returns
    // the key code the KeyPress handler left, or code unchanged for other events.
    int Dispatch(int id, PageEvent event, int code);

protected:
    NativeControl& Native(ControlId id) override { return *controls_[id]; }
    void ShowWindow() override;
    void CloseWindow() override;

private:
    std::string caption_;
    std::vector<std::unique_ptr<WebControl>> controls_; // in the table's order
};

} // namespace forms::web
