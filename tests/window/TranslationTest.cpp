// The window in the user's language: chosen from the environment as Qt reads it, every text a
// user reads or hears taken from the catalogue, and every translation fitting its control.
// Run with LANGUAGE=de, as a German desktop session starts the program.

#include "MainWindow.h"

#include "forms/Catalogue.h"
#include "forms/Language.h"
#include "forms/qt/Text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>

namespace {

std::vector<std::string> split(const QString& list) {
    std::vector<std::string> words;
    for (const auto& word : list.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        words.push_back(word.toStdString());
    return words;
}

// The languages of the catalogues and English ("" asks for no language at all).
QStringList everyLanguage() {
    QStringList languages{QStringLiteral("en")};
    for (const auto language : forms::ProgramCatalogue().languages)
        languages << forms::qt::ToQString(language);
    return languages;
}

// Restores the language the test was started in.
struct LanguageScope {
    explicit LanguageScope(const QString& language) {
        forms::UseLanguages({language.toStdString()});
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
    ~LanguageScope() { forms::UseLanguages({"de"}); }
};

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void languageFollowsTheEnvironment();
    void environmentOrder_data();
    void environmentOrder();
    void choice_data();
    void choice();
    void germanWindow();
    void germanAccessibility();
    void germanMessageBoxes();
    void germanContextMenu();
    void okButtonIsOurs();
    void everyTranslationFits_data();
    void everyTranslationFits();
};

// LANGUAGE=de, set by the test's environment, is what the window shows.
void TranslationTest::languageFollowsTheEnvironment() {
    QCOMPARE(forms::qt::ToQString(forms::Language()), QStringLiteral("de"));
    QCOMPARE(forms::LanguageTag(), std::string("de"));
}

void TranslationTest::environmentOrder_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("LANGUAGE's list first") << "fr:de" << "" << "" << "sv_SE.UTF-8"
                                           << "fr|de|sv_SE.UTF-8";
    QTest::newRow("LC_ALL over the rest") << "" << "it_IT.UTF-8" << "pl_PL" << "cs_CZ"
                                          << "it_IT.UTF-8";
    QTest::newRow("LC_MESSAGES over LANG") << "" << "" << "pl_PL" << "cs_CZ" << "pl_PL";
    QTest::newRow("LANG alone") << "" << "" << "" << "da_DK.UTF-8" << "da_DK.UTF-8";
    QTest::newRow("empty entries skipped") << "::nl:" << "" << "" << "" << "nl";
    QTest::newRow("nothing set") << "" << "" << "" << "" << "";
    // clang-format on
}

void TranslationTest::environmentOrder() {
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    const std::map<std::string, std::string> environment{{"LANGUAGE", language.toStdString()},
                                                         {"LC_ALL", lcAll.toStdString()},
                                                         {"LC_MESSAGES", lcMessages.toStdString()},
                                                         {"LANG", lang.toStdString()}};
    const auto found = forms::LanguagesFromEnvironment([&](const char* name) -> const char* {
        const auto& value = environment.at(name);
        return value.empty() ? nullptr : value.c_str();
    });
    QCOMPARE(found, split(expected));
}

void TranslationTest::choice_data() {
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("chosen");
    // clang-format off
    QTest::newRow("locale name") << "de_DE.UTF-8" << "de";
    QTest::newRow("tag of another country") << "de-AT" << "de";
    QTest::newRow("modifier") << "fr_FR@euro" << "fr";
    QTest::newRow("country catalogue, locale") << "pt_BR.UTF-8" << "pt_BR";
    QTest::newRow("country catalogue, tag") << "pt-BR" << "pt_BR";
    QTest::newRow("no catalogue for that country") << "pt_PT|sv" << "sv";
    QTest::newRow("no catalogue, the next one") << "ko|el|nl_BE" << "nl";
    QTest::newRow("English first") << "en_GB|de" << "";
    QTest::newRow("C locale") << "C|de" << "";
    QTest::newRow("C.UTF-8") << "C.UTF-8" << "";
    QTest::newRow("none at all") << "" << "";
    QTest::newRow("none with a catalogue") << "ko|zh" << "";
    QTest::newRow("upper case") << "ES_es" << "es";
    // clang-format on
}

void TranslationTest::choice() {
    QFETCH(QString, preferred);
    QFETCH(QString, chosen);
    QCOMPARE(forms::qt::ToQString(forms::ChooseLanguage(split(preferred))), chosen);
}

// What a German user reads; the credit line stays as it is in every language.
void TranslationTest::germanWindow() {
    MainWindow w;
    QCOMPARE(w.window().windowTitle(), QStringLiteral("Pelmora"));
    QCOMPARE(w.option(0)->text(), QStringLiteral("CV berechnen"));
    QCOMPARE(w.option(1)->text(), QStringLiteral("CV-Bits ermitteln"));
    QCOMPARE(w.option(0)->toolTip(),
             QStringLiteral(" Die einzelnen Bits setzen, um den CV-Wert zu berechnen "));
    QCOMPARE(w.option(1)->toolTip(),
             QStringLiteral(" Den CV-Wert eingeben, um die einzelnen Bits zu ermitteln "));
    QCOMPARE(w.frame()->title(),
             QStringLiteral("Kreuzen Sie die Felder an, um die Bits zu setzen"));
    QCOMPARE(w.bit(7)->text(), QStringLiteral("Bit 7"));
    QCOMPARE(w.label(QStringLiteral("lblCV_Value"))->text(), QStringLiteral("CV-Wert:"));
    QCOMPARE(w.button(QStringLiteral("cmdEvaluate"))->text(), QStringLiteral("Auswerten"));
    // Not "Löschen": that is the context menu's Delete, and one word names one command.
    QCOMPARE(w.button(QStringLiteral("cmdClear"))->text(), QStringLiteral("Zurücksetzen"));
    QCOMPARE(w.button(QStringLiteral("cmdExit"))->text(), QStringLiteral("Ende"));
    QCOMPARE(w.button(QStringLiteral("cmdExit"))->toolTip(), QStringLiteral(" Programm beenden "));
    QCOMPARE(w.label(QStringLiteral("lblCredit"))->text(),
             QStringLiteral("Pelmora v1.0 \u00a9 2026 The Pelmora authors"));
    w.chooseMode(1);
    QCOMPARE(w.frame()->title(),
             QStringLiteral("Geben Sie den auszuwertenden CV-Wert ein (0-255)"));
    w.chooseMode(0);
    QCOMPARE(w.frame()->title(),
             QStringLiteral("Kreuzen Sie die Felder an, um die Bits zu setzen"));
}

// What a screen reader says: the value box named by its German label, the bit boxes' weights.
void TranslationTest::germanAccessibility() {
    MainWindow w;
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    const auto description = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    QCOMPARE(name(w.value()), QStringLiteral("CV-Wert:"));
    QCOMPARE(name(w.bit(0)), QStringLiteral("Bit 0"));
    QCOMPARE(description(w.bit(7)), QStringLiteral("Wertigkeit 128"));
    QCOMPARE(description(w.bit(0)), QStringLiteral("Wertigkeit 1"));
    QCOMPARE(name(w.button(QStringLiteral("cmdExit"))), QStringLiteral("Ende"));
}

// Both message boxes as the toolkit shows them, titles, texts and button in German.
void TranslationTest::germanMessageBoxes() {
    struct Case {
        const char* entry;
        QString title;
        QString text;
    };
    const Case cases[] = {
        {"", QStringLiteral("CV-Wert erforderlich"),
         QStringLiteral("Geben Sie einen Wert zwischen 0 und 255 ein")},
        {"999", QStringLiteral("Wert außerhalb des Bereichs"),
         QStringLiteral("Der CV-Wert MUSS zwischen 0 und 255 liegen")},
    };
    for (const auto& c : cases) {
        MainWindow w(/*realMessages=*/true);
        w.chooseMode(1);
        w.type(QString::fromLatin1(c.entry));
        QString title, text, ok;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            ok = box->button(QMessageBox::Ok)->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        w.click(w.button(QStringLiteral("cmdEvaluate")));
        QCOMPARE(title, c.title);
        QCOMPARE(text, c.text);
        QCOMPARE(ok, QStringLiteral("OK"));
    }
}

// Qt's own words in the value box's context menu, key names included, from our catalogue.
void TranslationTest::germanContextMenu() {
    MainWindow w;
    const std::unique_ptr<QMenu> menu(w.value()->createStandardContextMenu());
    QStringList texts;
    for (const auto* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    QCOMPARE(texts.size(), 2); // read-only in Calculate mode: Copy and Select All
    QCOMPARE(texts[0], QStringLiteral("&Kopieren\tStrg+C"));
    QCOMPARE(texts[1], QStringLiteral("Alles ausw\u00e4hlen\tStrg+A"));
    w.chooseMode(1);
    const std::unique_ptr<QMenu> editable(w.value()->createStandardContextMenu());
    QCOMPARE(editable->actions().constFirst()->text(),
             QStringLiteral("&R\u00fcckg\u00e4ngig\tStrg+Z"));
}

// The button's text comes from our catalogue, not from Qt's translations, which are not loaded:
// in Spanish it is what Spanish systems call it.
void TranslationTest::okButtonIsOurs() {
    const LanguageScope spanish(QStringLiteral("es"));
    MainWindow w(/*realMessages=*/true);
    w.chooseMode(1);
    QString ok;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        ok = box->button(QMessageBox::Ok)->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    w.click(w.button(QStringLiteral("cmdEvaluate")));
    QCOMPARE(ok, QStringLiteral("Aceptar"));
}

void TranslationTest::everyTranslationFits_data() {
    QTest::addColumn<QString>("language");
    for (const auto& language : everyLanguage())
        QTest::newRow(qPrintable(language)) << language;
}

// Every caption in its control's own width, in the control's font as Qt measures it, with a
// few pixels to spare: a check box's or option's indicator and its spacing take their share
// first. The frame's caption is checked in both modes. Measured in logical pixels, so the same
// test at every scale factor (QT_SCALE_FACTOR) finds what rounding at that scale takes away.
// A caption that does not fit gets a shorter translation, never a wider control.
void TranslationTest::everyTranslationFits() {
    QFETCH(QString, language);
    const LanguageScope scope(language);
    MainWindow w;
    // Room left over, so a caption is not cut off by a stand-in font a little wider than
    // Arial, nor by a scale's rounding.
    constexpr double margin = 3;
    QStringList faults;
    const auto check = [&](QWidget* widget, const QString& text) {
        const QStyle* style = widget->style();
        double room = widget->width() - margin;
        if (qobject_cast<QCheckBox*>(widget))
            room -= style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
        else if (qobject_cast<QRadioButton*>(widget))
            room -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                    style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
        else if (qobject_cast<QPushButton*>(widget))
            room -= 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget) +
                         style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget));
        else if (qobject_cast<QGroupBox*>(widget))
            room -= 2 * 8; // the title's indent, and as much again at its end
        const double needed = QFontMetricsF(widget->font()).horizontalAdvance(text);
        if (needed > room)
            faults << QStringLiteral("%1 \"%2\": %3 px in %4")
                          .arg(widget->objectName(), text)
                          .arg(needed)
                          .arg(room);
    };
    for (auto* button : w.window().findChildren<QAbstractButton*>())
        check(button, button->text());
    for (auto* label : w.window().findChildren<QLabel*>())
        check(label, label->text());
    check(w.frame(), w.frame()->title());
    w.chooseMode(1);
    check(w.frame(), w.frame()->title());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
