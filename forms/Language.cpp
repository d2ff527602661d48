/*
 * Picks one catalogue column for the user's language and translates texts through it. A preference
 * is normalised and matched against the catalogue's language names, first exactly and then by its
 * primary language. The first preference that matches decides; otherwise the choice is English,
 * marked by a column that can never exist. The choice is made lazily from the platform on the
 * first Tr or Language call and cached, and UseLanguages replaces it.
 */
#include "Language.h"

#include "Catalogue.h"
#include "Platform.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace forms {

namespace {

constexpr std::size_t English = static_cast<std::size_t>(-1);

std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// "de_DE.UTF-8@euro", "de-de" and "DE_DE" all become "de_de".
std::string normalised(std::string_view name) {
    // Cuts at the first '.' or '@' before lowercasing, so encodings and modifiers never reach the
    // match.
    name = name.substr(0, name.find_first_of(".@"));
    std::string result = lower(name);
    std::replace(result.begin(), result.end(), '-', '_');
    return result;
}

// The catalogue column a preferred language asks for; English when it names English or the
// C locale; nothing when no catalogue serves it, so that the next preference is asked.
std::optional<std::size_t> columnFor(std::string_view preferred) {
    const std::string wanted = normalised(preferred);
    const std::string primary = wanted.substr(0, wanted.find('_'));
    // An empty preference, such as "" or ".UTF-8", matches nothing, and the next preference is
    // tried.
    if (wanted.empty())
        return std::nullopt;
    if (wanted == "c" || wanted == "posix" || primary == "en")
        return English;
    const auto& languages = ProgramCatalogue().languages;
    // The exact catalogue first (pt_BR), then the language's own (de for de_AT); a catalogue
    // for one country never serves another (pt_BR is not pt).
    for (const bool exact : {true, false})
        for (std::size_t column = 0; column < languages.size(); ++column) {
            const std::string have = normalised(languages[column]);
            // For de_AT, the exact pass finds no de_at and the second pass finds de; for pt,
            // neither pass accepts pt_br.
            if (exact ? have == wanted : have == primary)
                return column;
        }
    return std::nullopt;
}

std::size_t chosenColumn(const std::vector<std::string>& preferred) {
    for (const auto& name : preferred)
        if (const auto column = columnFor(name))
            return *column;
    return English;
}

std::optional<std::size_t>& column() {
    static std::optional<std::size_t> chosen;
    return chosen;
}

std::size_t currentColumn() {
    auto& chosen = column();
    if (!chosen)
        chosen = chosenColumn(platform::UserLanguages());
    return *chosen;
}

} // namespace

std::string_view Tr(std::string_view text) {
    const std::size_t language = currentColumn();
    if (language == English || text.empty())
        return text;
    const Catalogue& catalogue = ProgramCatalogue();
    // lower_bound needs the catalogue's messages sorted; a text not among them is shown
    // untranslated.
    const auto found = std::lower_bound(catalogue.messages.begin(), catalogue.messages.end(), text);
    if (found == catalogue.messages.end() || *found != text)
        return text;
    const auto translation = catalogue.Translation(
        static_cast<std::size_t>(found - catalogue.messages.begin()), language);
    // An empty translation falls back to the English text.
    return translation.empty() ? text : translation;
}

std::string TrFormat(std::string_view text, std::string_view argument) {
    std::string result(Tr(text));
    // Only the first "%s" is filled; without one, the argument is dropped.
    if (const auto at = result.find("%s"); at != std::string::npos)
        result.replace(at, 2, argument);
    return result;
}

std::string_view Language() {
    const std::size_t language = currentColumn();
    return language == English ? std::string_view{} : ProgramCatalogue().languages[language];
}

std::string LanguageTag() {
    std::string tag(Language());
    if (tag.empty())
        return "en";
    // pt_BR becomes pt-BR.
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

void UseLanguages(const std::vector<std::string>& preferred) {
    column() = chosenColumn(preferred);
}

std::string_view ChooseLanguage(const std::vector<std::string>& preferred) {
    const std::size_t language = chosenColumn(preferred);
    return language == English ? std::string_view{} : ProgramCatalogue().languages[language];
}

std::vector<std::string>
LanguagesFromEnvironment(const std::function<const char*(const char*)>& variable) {
    std::vector<std::string> languages;
    if (const char* list = variable("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            // "de::fr" gives de and fr; empty entries between colons are skipped.
            if (const auto entry = rest.substr(0, colon); !entry.empty())
                languages.emplace_back(entry);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = variable(name); value && *value) {
            languages.emplace_back(value);
            break;
        }
    return languages;
}

} // namespace forms
