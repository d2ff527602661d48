#include "QtTranslations.h"

#include "../Language.h"
#include "Text.h"

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <string_view>

namespace forms::qt {

namespace {

// The texts Qt asks to be translated for a text box's context menu and its shortcuts, as Qt
// writes them (an ampersand marks the access key).
constexpr std::array<std::string_view, 8> qtsWords{
    // Translators: this and the six after it are a text box's context menu, worded as your
    // language's Qt words it, with access keys (&).
    N_("&Undo"),
    N_("&Redo"),
    N_("Cu&t"),
    N_("&Copy"),
    N_("&Paste"),
    N_("Delete"),
    N_("Select All"),
    // Translators: the name of the Ctrl key, as in Ctrl+C.
    N_("Ctrl"),
};

class CatalogueTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* /*context*/, const char* sourceText,
                      const char* /*disambiguation*/, int /*n*/) const override {
        if (!sourceText)
            return {};
        const std::string_view text(sourceText);
        if (std::find(qtsWords.begin(), qtsWords.end(), text) == qtsWords.end())
            return {};
        const std::string_view translated = Tr(text);
        return translated == text ? QString() : ToQString(translated);
    }
    bool isEmpty() const override { return false; }
};

// Found again by its name: findChild by the class itself needs Q_OBJECT from Qt 6.5 on.
constexpr auto translatorName = "pelmora-catalogue";

} // namespace

void TranslateQtsOwnWords() {
    auto* application = QCoreApplication::instance();
    if (!application ||
        application->findChild<QTranslator*>(translatorName, Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new CatalogueTranslator(application);
    translator->setObjectName(translatorName);
    QCoreApplication::installTranslator(translator);
}

} // namespace forms::qt
