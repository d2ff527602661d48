#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// Marks a text for translation where it is written, in a table that is translated later;
// Tr translates it where it is shown.
constexpr std::string_view N_(std::string_view text) {
    return text;
}

// The text in the user's language, or the text itself where the language has no catalogue or
// the catalogue lacks the text. The language is chosen once, from the system, on first use.
std::string_view Tr(std::string_view text);

// A translated text with "%s" in it, filled in.
std::string TrFormat(std::string_view text, std::string_view argument);

// The language the texts are shown in, as the catalogues name it ("de", "pt_BR"), or "" for
// the program's own English.
std::string_view Language();
// The same as a BCP 47 tag for documents: "de", "pt-BR", "en".
std::string LanguageTag();

// Shows the texts in the first of these languages that has a catalogue, English for none.
// Each is a locale name or a language tag: "de_DE.UTF-8", "pt-BR", "fr", "C".
void UseLanguages(const std::vector<std::string>& preferred);

// The catalogue language a list of preferred languages asks for, or "" for English: the first
// entry that names English or a language with a catalogue decides.
std::string_view ChooseLanguage(const std::vector<std::string>& preferred);

// The languages a Unix program is asked for: LANGUAGE's list, then the first set of LC_ALL,
// LC_MESSAGES and LANG.
std::vector<std::string>
LanguagesFromEnvironment(const std::function<const char*(const char*)>& variable);

} // namespace forms
