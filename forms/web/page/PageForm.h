#pragma once

#include "../../Form.h"
#include "PageControl.h"

#include <memory>
#include <string>
#include <vector>

namespace forms::web::page {

// A window as the page's HTML and style, written at build time from its table and the state
// its Load leaves: the page shows it at once, and the program attaches to it once loaded.
class PageForm final : public Form {
public:
    explicit PageForm(const FormSpec& spec);
    ~PageForm() override;

    // The form made last, to write out once it is shown.
    static PageForm* Current();

    // The window's markup: a panel of native HTML controls in tab order, frames holding theirs.
    std::string Markup() const;
    // Each control's place, size, font and order in rows, and when the window flows in rows:
    // where the screen cannot hold it with a margin, or the pointer is a finger. flow is the
    // style sheet's rules for that case.
    std::string Style(const std::string& flow) const;

protected:
    NativeControl& Native(ControlId id) override { return *controls_[id]; }
    void ShowWindow() override {}
    void CloseWindow() override {}

private:
    std::string Control(ControlId id, bool focused) const;
    std::vector<ControlId> InTabOrder(std::optional<ControlId> container) const;

    std::vector<std::unique_ptr<PageControl>> controls_;
};

} // namespace forms::web::page
