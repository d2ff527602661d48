#include "PageForm.h"

#include "../../table/Event.h"
#include "../../table/FlowPlace.h"

#include <algorithm>
#include <sstream>

namespace forms::web::page {

namespace {

PageForm*& current() {
    static PageForm* form = nullptr;
    return form;
}

// Text and attribute values, escaped for HTML.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Attribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + Escaped(value) + "\"";
}

std::string Flag(std::string_view name, bool set) {
    return set ? " " + std::string(name) : "";
}

// The page's margin on each side and the window's border: the window's own size and this
// must fit for the described geometry.
constexpr int PageMargin = 2 * 8 + 2;

} // namespace

PageForm::PageForm(const FormSpec& spec) : Form(spec) {
    for (const ControlSpec& control : spec.controls)
        controls_.push_back(std::make_unique<PageControl>(control));
    current() = this;
}

PageForm::~PageForm() {
    if (current() == this)
        current() = nullptr;
}

PageForm* PageForm::Current() {
    return current();
}

// The document's order is the focus order: each container's controls in the order of their
// tab indexes.
std::vector<ControlId> PageForm::InTabOrder(std::optional<ControlId> container) const {
    std::vector<ControlId> ids;
    for (ControlId id = 0; id < controls_.size(); ++id)
        if (ContainerOf(id) == container)
            ids.push_back(id);
    std::stable_sort(ids.begin(), ids.end(), [this](ControlId a, ControlId b) {
        return Spec().controls[a].tabIndex < Spec().controls[b].tabIndex;
    });
    return ids;
}

std::string PageForm::Control(ControlId id, bool focused) const {
    const ControlSpec& spec = Spec().controls[id];
    const PageControl& state = *controls_[id];
    const std::string name = DisplayName(spec);
    // The element the program reads and the page's tests find: the control itself.
    const std::string self = Attribute("id", name) + Attribute("data-control", name);
    const std::string box = Attribute("data-box", name);
    const std::string tip = spec.toolTip.empty() ? "" : Attribute("title", spec.toolTip);
    const std::string described =
        spec.description.empty() ? "" : Attribute("aria-describedby", name + "-description");
    const std::string usable = Flag("disabled", !state.Enabled()) + Flag("autofocus", focused);
    const std::string caption = Escaped(state.Caption());
    switch (spec.kind) {
    case ControlKind::Label:
        // A label that stands for a control names it; any other is plain text.
        if (!spec.labelFor.empty())
            return "<label class=\"label\"" + self + box + Attribute("for", spec.labelFor) + tip +
                   ">" + caption + "</label>";
        return "<span class=\"label\"" + self + box + tip + ">" + caption + "</span>";
    case ControlKind::Frame:
        return "<fieldset class=\"frame\"" + self + box + tip + "><legend>" + caption + "</legend>";
    case ControlKind::CommandButton:
        return R"(<button type="button" class="button")" + self + box + tip + usable + ">" +
               caption + "</button>";
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: {
        const bool check = spec.kind == ControlKind::CheckBox;
        return "<label class=\"choice\"" + box + tip + "><input type=\"" +
               (check ? "checkbox\"" : "radio\"" + Attribute("name", spec.name)) + self +
               Flag("checked", state.Value()) + usable + described + "><span>" + caption +
               "</span></label>";
    }
    case ControlKind::TextBox:
        return R"(<input type="text" class="text)" + std::string(spec.centred ? " centred" : "") +
               "\"" + self + box + tip + R"( autocomplete="off" spellcheck="false")" +
               (spec.numericKeypad ? " inputmode=\"numeric\"" : "") +
               (state.MaxLength() > 0 ? Attribute("maxlength", std::to_string(state.MaxLength()))
                                      : "") +
               Flag("readonly", state.Locked()) + usable + described +
               Attribute("value", state.Caption()) + ">";
    }
    return "";
}

std::string PageForm::Markup() const {
    const FormSpec& spec = Spec();
    // The focus starts on the enabled control first in tab order.
    std::optional<ControlId> first;
    for (ControlId id = 0; id < controls_.size(); ++id) {
        const ControlSpec& c = spec.controls[id];
        if (TakesFocus(c.kind) && controls_[id]->Enabled() &&
            (!first || c.tabIndex < spec.controls[*first].tabIndex))
            first = id;
    }
    const auto places = FlowPlaces(spec);

    std::string out = "<main class=\"window\"" + Attribute("data-window", spec.name) +
                      " aria-labelledby=\"window-title\">\n";
    // The caption a window's title bar shows, for those who hear the page.
    out += R"(<h1 class="unseen" id="window-title">)" + Escaped(spec.caption) + "</h1>\n";
    // Descriptions stand outside the labels, which name their controls with the caption alone.
    for (const ControlSpec& c : spec.controls)
        if (!c.description.empty())
            out += "<span hidden" + Attribute("id", DisplayName(c) + "-description") + ">" +
                   Escaped(c.description) + "</span>\n";

    // A container's controls, then a break before each of its rows but the first.
    const auto fill = [&](const auto& self, std::optional<ControlId> container) -> std::string {
        std::string inside;
        int rows = 0;
        for (const ControlId id : InTabOrder(container)) {
            inside += Control(id, id == first);
            if (spec.controls[id].kind == ControlKind::Frame)
                inside += self(self, id) + "</fieldset>";
            inside += "\n";
            rows = std::max(rows, places[id].row + 1);
        }
        for (int row = 1; row < rows; ++row)
            inside += R"(<span class="break" aria-hidden="true")" +
                      Attribute("data-row", std::to_string(row)) + "></span>\n";
        return inside;
    };
    out += fill(fill, std::nullopt);
    return out + "</main>\n";
}

std::string PageForm::Style(const std::string& flow) const {
    const FormSpec& spec = Spec();
    const auto places = FlowPlaces(spec);
    const auto px = [](int twips) { return std::to_string(ToPixels(twips)) + "px"; };
    std::ostringstream out;
    out << "\n/* The window " << spec.name << ", from its table. */\n";
    out << "[data-window=\"" << spec.name << "\"] { --width: " << px(spec.clientWidth)
        << "; --height: " << px(spec.clientHeight) << "; font-size: " << spec.fontSize << "pt; }\n";
    int rows = 0;
    for (ControlId id = 0; id < controls_.size(); ++id) {
        const ControlSpec& c = spec.controls[id];
        // Rows keep their order, controls within a row too; a break ends each row but the last.
        out << "[data-box=\"" << DisplayName(c) << "\"] { --left: " << px(c.left)
            << "; --top: " << px(c.top) << "; --width: " << px(c.width)
            << "; --height: " << px(c.height)
            << "; order: " << places[id].row * 1000 + places[id].column * 2 + 1
            << "; font-size: " << c.fontSize << "pt; font-weight: " << (c.bold ? "bold" : "normal")
            << "; }\n";
        rows = std::max(rows, places[id].row + 1);
    }
    for (int row = 1; row < rows; ++row)
        out << "[data-row=\"" << row << "\"] { order: " << row * 1000 << "; }\n";
    out << "\n@media not all and (pointer: fine) and (min-width: "
        << ToPixels(spec.clientWidth) + PageMargin
        << "px) and (min-height: " << ToPixels(spec.clientHeight) + PageMargin << "px) {\n"
        << flow << "}\n";
    return out.str();
}

} // namespace forms::web::page
