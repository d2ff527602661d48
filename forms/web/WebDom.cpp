/*
 * Connects the window as a whole to the page's forms runtime. It announces the window with its
 * translated caption, the language tag and the page's event numbers, and it registers each
 * control. It then signals that the program runs, and it shows messages, the closing text and
 * beeps. Table texts are translated with Tr and copied into terminated strings before they cross
 * into JavaScript. Two calls bring something back: Languages gets a malloc'd newline-separated
 * list, and ShowMessage awaits the page, so the program waits until the box is dismissed.
 */
#include "WebDom.h"

#include "WebForm.h"

#include "../Language.h"
#include "../table/FormSpec.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// clang-format off
EM_JS(void, forms_attach_window, (const char* name, const char* caption, const char* language,
                                  int click, int change, int focus, int key), {
    Module.forms.attachWindow(UTF8ToString(name), UTF8ToString(caption), UTF8ToString(language),
                              {click, change, focus, key});
});
EM_JS(int, forms_attach, (const char* kind, const char* name, const char* caption,
                          const char* toolTip, const char* description), {
    return Module.forms.attach(UTF8ToString(kind), UTF8ToString(name), {
        caption: UTF8ToString(caption), toolTip: UTF8ToString(toolTip),
        description: UTF8ToString(description)});
});
EM_JS(void, forms_ready, (int first), { Module.forms.ready(first); });
EM_JS(void, forms_close, (const char* ended, const char* again), {
    Module.forms.close(UTF8ToString(ended), UTF8ToString(again));
});
// EM_ASYNC_JS lets the JavaScript await. The C++ caller does not return until that promise
// settles.
EM_ASYNC_JS(void, forms_message, (const char* prompt, int critical, const char* title,
                                  const char* ok), {
    await Module.forms.message(UTF8ToString(prompt), !!critical, UTF8ToString(title),
                               UTF8ToString(ok));
});
// The browser's languages, most wanted first, one a line.
EM_JS(char*, forms_languages, (), {
    // Node.js, which runs the test programs, may have no navigator.
    const known = typeof navigator === 'undefined' ? []
                                                   : navigator.languages || [navigator.language];
    const text = known.filter(Boolean).join('\n');
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, forms_beep, (), { Module.forms.beep(); });
// clang-format on

namespace forms::web::dom {

namespace {

// The table's texts are views; the page wants them terminated.
std::string Terminated(std::string_view text) {
    // The copy supplies the terminator the page needs. Its c_str stays valid until the end of the
    // full expression it is passed in.
    return std::string(text);
}

// The page knows the kinds by these names.
std::string_view KindName(ControlKind kind) {
    // The returned names must match the page's names for the kinds.
    switch (kind) {
    case ControlKind::Label:
        return "Label";
    case ControlKind::Frame:
        return "Frame";
    case ControlKind::CommandButton:
        return "CommandButton";
    case ControlKind::CheckBox:
        return "CheckBox";
    case ControlKind::OptionButton:
        return "OptionButton";
    case ControlKind::TextBox:
        return "TextBox";
    }
    // A value outside the listed kinds yields an empty name.
    return "";
}

} // namespace

void AttachWindow(std::string_view name, std::string_view caption) {
    // The page sends its events by these numbers.
    using Event = WebForm::PageEvent;
    // The event numbers are sent rather than fixed in the page, so the page and WebForm::PageEvent
    // cannot disagree.
    forms_attach_window(Terminated(name).c_str(), Terminated(Tr(caption)).c_str(),
                        LanguageTag().c_str(), static_cast<int>(Event::Click),
                        static_cast<int>(Event::Change), static_cast<int>(Event::Focus),
                        static_cast<int>(Event::Key));
}

int Attach(const ControlSpec& spec) {
    // DisplayName gives "chkBit(3)" for an array member and the bare name for a single control.
    // Each text is translated before it is terminated.
    return forms_attach(Terminated(KindName(spec.kind)).c_str(), DisplayName(spec).c_str(),
                        Terminated(Tr(spec.caption)).c_str(), Terminated(Tr(spec.toolTip)).c_str(),
                        Terminated(Tr(spec.description)).c_str());
}

void Ready(int first) {
    forms_ready(first);
}

void Close(std::string_view caption) {
    const std::string_view name = Tr(caption);
    // The caption is translated once and used in both texts.
    forms_close(TrFormat("%s has ended.", name).c_str(), TrFormat("Start %s again", name).c_str());
}

void ShowMessage(const Message& message) {
    // The prompt and title are std::strings already and are passed untranslated. Only the button's
    // text is translated here.
    forms_message(message.prompt.c_str(), message.style == MsgBoxStyle::Critical,
                  message.title.c_str(), Terminated(Tr(N_("OK"))).c_str());
}

void Beep() {
    forms_beep();
}

std::vector<std::string> Languages() {
    // forms_languages returns malloc'd memory; the unique_ptr frees it after the entries have been
    // copied out.
    const std::unique_ptr<char, decltype(&std::free)> text(forms_languages(), &std::free);
    std::vector<std::string> languages;
    std::string_view rest(text.get());
    // For example, "en-GB\nen" gives en-GB and then en. A trailing newline adds no empty entry,
    // and an empty text gives no languages.
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        languages.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return languages;
}

} // namespace forms::web::dom
