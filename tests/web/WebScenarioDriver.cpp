/*
 * Implements ScenarioDriver for the web front end running under Emscripten. Every member sends a
 * verb, and an argument for control or input calls, to Module.browser.call in JavaScript through
 * browser_call, and call reads the reply. A reply starting with '=' carries its result after that
 * mark; any other reply is an error and is thrown. Answers with several fields come as lines or
 * tab-separated fields and are parsed into the shared structs. The constructor asks the browser to
 * open the page and the destructor asks it to shut it.
 */
#include "WebScenarioDriver.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// clang-format off
EM_JS(char*, browser_call, (const char* verb, const char* argument, int count), {
    const args = count ? [UTF8ToString(argument)] : [];
    const reply = Module.browser.call(UTF8ToString(verb), args);
    const size = lengthBytesUTF8(reply) + 1;
    const copy = _malloc(size);
    stringToUTF8(reply, copy, size);
    return copy;
});
// clang-format on

// One request to the browser, with at most one argument; throws what the browser reports.
std::string call(std::string_view verb, std::string_view argument = {}, bool hasArgument = false) {
    // browser_call returns a buffer from _malloc, which free releases. The temporary strings
    // behind the c_str() pointers last until the call returns.
    const std::unique_ptr<char, decltype(&std::free)> reply(
        browser_call(std::string(verb).c_str(), std::string(argument).c_str(), hasArgument),
        &std::free);
    const std::string text = reply.get();
    // A reply of "=42" yields "42", and "=" alone yields an empty result. An empty reply becomes
    // "no answer". For any other reply the first character is dropped and the rest is thrown as
    // the error.
    if (text.empty() || text.front() != '=')
        throw std::runtime_error(text.empty() ? "no answer" : text.substr(1));
    return text.substr(1);
}

std::string ask(std::string_view verb, std::string_view control) {
    // The argument is always marked present, so an empty control name or an empty typed text still
    // reaches the browser as one argument.
    return call(verb, control, true);
}

// An empty text gives no lines. std::getline drops a trailing empty field, so "a\tb\t" splits into
// two fields, not three.
std::vector<std::string> lines(const std::string& text, char separator = '\n') {
    std::vector<std::string> result;
    if (text.empty())
        return result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, separator);)
        result.push_back(line);
    return result;
}

} // namespace

WebScenarioDriver::WebScenarioDriver() {
    // Throws if the browser reports that it could not open the page, so no driver exists without
    // one.
    call("open");
}

WebScenarioDriver::~WebScenarioDriver() {
    // A destructor must not throw, so a failed shut is ignored.
    try {
        call("shut");
    } catch (const std::exception&) {
        // The next scenario opens a page of its own either way.
    }
}

void WebScenarioDriver::Stop() {
    call("stop");
}

void WebScenarioDriver::Click(std::string_view control) {
    ask("click", control);
}

void WebScenarioDriver::Press(std::string_view key) {
    ask("press", key);
}

void WebScenarioDriver::Type(std::string_view text) {
    ask("type", text);
}

void WebScenarioDriver::Paste(std::string_view text) {
    ask("paste", text);
}

void WebScenarioDriver::Close() {
    call("close");
}

std::string WebScenarioDriver::Text(std::string_view control) {
    return ask("text", control);
}

bool WebScenarioDriver::Checked(std::string_view control) {
    // Only "1" reads as true. The same rule holds for Enabled, ReadOnly, FixedGeometry and Shown.
    return ask("checked", control) == "1";
}

bool WebScenarioDriver::Enabled(std::string_view control) {
    return ask("enabled", control) == "1";
}

bool WebScenarioDriver::ReadOnly(std::string_view control) {
    return ask("readonly", control) == "1";
}

std::string WebScenarioDriver::Focus() {
    return call("focus");
}

int WebScenarioDriver::CvValue() {
    return std::stoi(call("cv"));
}

std::string WebScenarioDriver::ToolTip(std::string_view control) {
    return ask("tooltip", control);
}

ControlPlace WebScenarioDriver::Place(std::string_view control) {
    // The answer holds four numbers separated by blanks, in ControlPlace field order. Numbers that
    // fail to read stay 0.
    std::istringstream in(ask("place", control));
    ControlPlace place;
    in >> place.left >> place.top >> place.width >> place.height;
    return place;
}

bool WebScenarioDriver::FixedGeometry() {
    return call("fixed") == "1";
}

ControlFont WebScenarioDriver::Font(std::string_view control) {
    // Six lines: family, points, then 1 or 0 for bold, italic, underline and strike-out. Any other
    // count throws.
    const auto f = lines(ask("font", control));
    if (f.size() != 6)
        throw std::runtime_error("font of " + std::string(control) + ": no answer");
    return {f[0], std::stod(f[1]), f[2] == "1", f[3] == "1", f[4] == "1", f[5] == "1"};
}

WindowFacts WebScenarioDriver::Window() {
    // Ten lines in WindowFacts field order, with 1 or 0 for the three flags. std::stoi throws on a
    // number field that does not parse.
    const auto w = lines(call("window"));
    if (w.size() != 10)
        throw std::runtime_error("window: no answer");
    return {w[0],        std::stoi(w[1]), std::stoi(w[2]), w[3] == "1",     w[4] == "1",
            w[5] == "1", std::stoi(w[6]), std::stoi(w[7]), std::stoi(w[8]), std::stoi(w[9])};
}

bool WebScenarioDriver::Shown() {
    return call("shown") == "1";
}

std::vector<forms::Message> WebScenarioDriver::Messages() {
    std::vector<forms::Message> messages;
    for (const auto& line : lines(call("messages"))) {
        // Each line has three tab-separated fields. A first field of "critical" gives Critical and
        // anything else gives Exclamation.
        const auto fields = lines(line, '\t');
        if (fields.size() != 3)
            throw std::runtime_error("messages: cannot read " + line);
        messages.push_back({fields[2],
                            fields[0] == "critical" ? forms::MsgBoxStyle::Critical
                                                    : forms::MsgBoxStyle::Exclamation,
                            fields[1]});
    }
    return messages;
}

int WebScenarioDriver::Beeps() {
    return std::stoi(call("beeps"));
}

std::vector<std::string> WebScenarioDriver::ValueTexts() {
    // An empty text is a line of its own.
    const std::string texts = call("valuetexts");
    std::vector<std::string> result;
    // Texts are joined by line breaks, so an empty answer can mean no texts or one empty text. The
    // count tells them apart: "" with count 1 gives {""}, while "12\n\n3" gives {"12", "", "3"}.
    if (texts.empty() && call("valuetextcount") == "0")
        return result;
    std::string::size_type from = 0;
    for (;;) {
        const auto end = texts.find('\n', from);
        result.push_back(texts.substr(from, end - from));
        if (end == std::string::npos)
            return result;
        from = end + 1;
    }
}

void WebScenarioDriver::Forget() {
    // Starts a new count of messages, beeps and value texts in the browser.
    call("forget");
}
