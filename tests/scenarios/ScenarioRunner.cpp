/*
 * Runs parsed scenarios against front-end drivers and writes a pass or FAIL report. Run builds a
 * fresh driver from the factory for each scenario and passes every step to Perform. Perform turns
 * action verbs into driver calls and sends `expect` steps to Expect, which compares one aspect of
 * the window. ExpectState, ExpectLayout and ExpectWindow gather several comparisons through note.
 * Every comparison returns an empty string on a match and a "what: expected X, found Y" text
 * otherwise. English table texts pass through shown before they are compared. RunScenarioFiles
 * gathers scenarios from files or standard input and maps the outcome to an exit status.
 */
#include "ScenarioRunner.h"

#include "forms/Language.h"
#include "forms/table/FormSpec.h"
#include "ui/frmMain.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

// Quotes make an empty text or trailing blanks visible in a report, as in expected "" against
// found " ".
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A text of the window as the tables write it, in English, as the window shows it in the
// language it runs in.
std::string shown(const std::string& text) {
    return std::string(forms::Tr(text));
}

std::string joined(const std::vector<std::string>& words) {
    // Each word is quoted and the words are separated by one blank. {"1", "12"} gives ["1" "12"]
    // and no words gives []. Word count and word boundaries therefore both take part in the
    // comparison.
    std::string text;
    // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict for "literal" + string.
    for (const auto& word : words)
        text.append(text.empty() ? "" : " ").append(quoted(word));
    return "[" + text + "]";
}

// Any style other than Critical is written as exclamation. This matches the style word a `message`
// expectation gives.
std::string describe(const forms::Message& message) {
    return std::string(message.style == forms::MsgBoxStyle::Critical ? "critical" : "exclamation") +
           " " + quoted(message.title) + " " + quoted(message.prompt);
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

// The check boxes chkBit(0) to chkBit(7) that are ticked, as the number they make.
int tickedBits(ScenarioDriver& driver) {
    // Bit i is set when chkBit(i) is ticked. With chkBit(0) and chkBit(3) ticked the result is 1 +
    // 8 = 9.
    int bits = 0;
    for (int i = 0; i < 8; ++i)
        if (driver.Checked("chkBit(" + std::to_string(i) + ")"))
            bits |= 1 << i;
    return bits;
}

std::string compare(const std::string& what, const std::string& expected,
                    const std::string& found) {
    // An empty result means a match, which is how every caller reads it.
    if (expected == found)
        return {};
    return what + ": expected " + expected + ", found " + found;
}

// Adds a comparison's fault, if any, to the faults found so far, "; " between them.
void note(std::string& faults, const std::string& fault) {
    if (!fault.empty())
        faults += (faults.empty() ? "" : "; ") + fault;
}

// A failed step as the report shows it: where, after which action, and what went wrong.
std::string failure(const Scenario::Step& step, int actions, const std::string& lastAction,
                    const std::string& fault) {
    // The fault goes on a second line, indented under the step it belongs to.
    return "line " + std::to_string(step.line) + ", after action " + std::to_string(actions) +
           " (" + lastAction + "): " + step.text + "\n          " + fault;
}

} // namespace

int ScenarioRunner::Run(const std::vector<Scenario>& scenarios) {
    // Only the first five faults of a scenario are printed. The rest are counted in an "and N
    // faults more" line.
    constexpr std::size_t FaultsShown = 5;
    int failed = 0;
    for (const Scenario& scenario : scenarios) {
        std::vector<std::string> faults;
        // Where a fault was seen: the step, and the action it follows.
        std::string lastAction = "the start";
        int actions = 0;
        try {
            // The driver lives only for this scenario, so each scenario starts from a fresh
            // window. A factory that throws is caught below and fails just this scenario.
            const auto driver = makeDriver_();
            for (const auto& step : scenario.steps) {
                // A failing step does not stop the scenario. Only steps that pass and are not
                // expectations count as actions, so the report says which action a later fault
                // followed.
                if (auto fault = Perform(*driver, step); !fault.empty()) {
                    faults.push_back(failure(step, actions, lastAction, fault));
                } else if (step.words.front() != "expect") {
                    ++actions;
                    lastAction = step.text;
                }
            }
        } catch (const std::exception& error) {
            // An unreadable step or a driver error ends this scenario at once. The remaining steps
            // are skipped, and the error counts as one more fault.
            faults.push_back(std::string("stopped: ") + error.what());
        }
        out_ << (faults.empty() ? "pass  " : "FAIL  ") << scenario.name << "\n";
        for (std::size_t i = 0; i < faults.size() && i < FaultsShown; ++i)
            out_ << "        " << faults[i] << "\n";
        if (faults.size() > FaultsShown)
            out_ << "        and " << faults.size() - FaultsShown << " faults more\n";
        if (!faults.empty())
            ++failed;
    }
    // All scenarios passed gives "N of N scenarios passed". For example, 7 scenarios with 2
    // failing gives "5 of 7".
    out_ << scenarios.size() - static_cast<std::size_t>(failed) << " of " << scenarios.size()
         << " scenarios passed\n";
    out_.flush();
    return failed;
}

std::string ScenarioRunner::Perform(ScenarioDriver& driver, const Scenario::Step& step) {
    const auto& w = step.words;
    // ReadScenarios never yields a step without words. The at() still throws rather than reading
    // past the end if one arrives.
    const std::string& verb = w.at(0);
    // Each verb requires its word count. A wrong count, such as "click" with no control, drops to
    // the final else and stops the scenario.
    if (verb == "click" && w.size() == 2)
        driver.Click(w[1]);
    else if (verb == "key" && w.size() >= 2)
        for (std::size_t i = 1; i < w.size(); ++i)
            driver.Press(w[i]);
    else if (verb == "type" && w.size() == 2)
        driver.Type(w[1]);
    else if (verb == "compose" && w.size() == 2)
        driver.Compose(w[1]);
    else if (verb == "paste" && w.size() == 2)
        driver.Paste(w[1]);
    else if (verb == "close" && w.size() == 1)
        driver.Close();
    else if (verb == "forget" && w.size() == 1)
        driver.Forget();
    else if (verb == "expect" && w.size() >= 2)
        return Expect(driver, w);
    else
        throw std::runtime_error("line " + std::to_string(step.line) + ": cannot read the step");
    // Actions that ran without throwing are passes.
    return {};
}

std::string ScenarioRunner::Expect(ScenarioDriver& driver, const std::vector<std::string>& w) {
    const std::string& what = w[1];
    const auto arguments = std::vector<std::string>(w.begin() + 2, w.end());
    // Gives the sole argument for expectations that take exactly one. Any other count throws, and
    // that stops the scenario.
    const auto one = [&]() -> const std::string& {
        if (arguments.size() != 1)
            throw std::runtime_error("expect " + what + " takes one argument");
        return arguments[0];
    };
    // Takes the control and its English text, and compares the translated text with what the
    // control shows.
    if (what == "text" && arguments.size() == 2)
        return compare("text of " + arguments[0], quoted(shown(arguments[1])),
                       quoted(driver.Text(arguments[0])));
    if (what == "bits")
        return compare("ticked bits", one(), std::to_string(tickedBits(driver)));
    // Both words ask the same Checked question. Only the expected answer differs.
    if (what == "selected" || what == "unselected")
        return compare(one() + " selected", yesNo(what == "selected"),
                       yesNo(driver.Checked(one())));
    if (what == "enabled" || what == "disabled")
        return compare(one() + " enabled", yesNo(what == "enabled"), yesNo(driver.Enabled(one())));
    if (what == "readonly" || what == "editable")
        return compare(one() + " read-only", yesNo(what == "readonly"),
                       yesNo(driver.ReadOnly(one())));
    // The expected name is compared as written. "expect focus" with no argument throws, so "none"
    // must be spelt as the driver's empty name, "".
    if (what == "focus")
        return compare("focus", one(), driver.Focus());
    if (what == "cv")
        return compare("CV_Value", one(), std::to_string(driver.CvValue()));
    if (what == "tooltip" && arguments.size() == 2)
        return compare("tooltip of " + arguments[0], quoted(shown(arguments[1])),
                       quoted(driver.ToolTip(arguments[0])));
    if (what == "state" && !arguments.empty())
        return ExpectState(driver, arguments);
    if (what == "layout" && arguments.empty())
        return ExpectLayout(driver);
    if (what == "window" && arguments.empty())
        return ExpectWindow(driver);
    if (what == "beeps")
        return compare("beeps", one(), std::to_string(driver.Beeps()));
    if (what == "texts")
        return compare("value box texts", joined(arguments), joined(driver.ValueTexts()));
    // Passes when the driver reports that the window is no longer shown.
    if (what == "closed" && arguments.empty())
        return compare("window shown", "no", yesNo(driver.Shown()));
    // Only the first message found is named in the fault.
    if (what == "no-message") {
        const auto messages = driver.Messages();
        return messages.empty() ? std::string{}
                                : "expected no message, found " + describe(messages.front());
    }
    // Takes a style word and English title and prompt. Every message found is joined with "; ", so
    // exactly one matching message passes, and an empty list reads as "none".
    if (what == "message" && arguments.size() == 3) {
        const std::string expected =
            arguments[0] + " " + quoted(shown(arguments[1])) + " " + quoted(shown(arguments[2]));
        std::string found;
        for (const auto& message : driver.Messages())
            found += (found.empty() ? "" : "; ") + describe(message);
        return compare("messages", expected, found.empty() ? "none" : found);
    }
    // Covers unknown words and known words with the wrong argument count, for example "text" with
    // one argument.
    throw std::runtime_error("cannot read the expectation " + what);
}

// The whole state a user can see, in one line: the mode (calculate or determine) with everything
// the mode sets on the window, then any of bits=N text=T focus=value|other cv=N messages=N beeps=N.
std::string ScenarioRunner::ExpectState(ScenarioDriver& driver, const std::vector<std::string>& w) {
    // Faults are gathered, so one state line reports every difference at once.
    std::string faults;
    const std::string& mode = w[0];
    if (mode != "calculate" && mode != "determine")
        throw std::runtime_error("no mode " + mode);
    const bool calculate = mode == "calculate";
    // A ticked option gives its mode. Both ticked or neither ticked reads as "neither", which
    // never matches the expected mode.
    const bool first = driver.Checked("optFunction(0)");
    const bool second = driver.Checked("optFunction(1)");
    note(faults,
         compare("mode", mode, first == second ? "neither" : (first ? "calculate" : "determine")));
    // The mode decides three more things. Calculate shows the bits caption, disables cmdEvaluate
    // and makes txtCV_Value read-only. Determine shows the value caption, enables cmdEvaluate and
    // makes the box editable.
    note(faults, compare("caption of Frame1",
                         quoted(shown(calculate ? "Check the boxes to set the bits"
                                                : "Enter the CV value to evaluate (0-255)")),
                         quoted(driver.Text("Frame1"))));
    note(faults,
         compare("cmdEvaluate enabled", yesNo(!calculate), yesNo(driver.Enabled("cmdEvaluate"))));
    note(faults,
         compare("txtCV_Value read-only", yesNo(calculate), yesNo(driver.ReadOnly("txtCV_Value"))));
    // The words after the mode are key=value pairs split at the first '='. "text=a=b" therefore
    // expects the text "a=b". A text value is compared as written, without translation.
    for (std::size_t i = 1; i < w.size(); ++i) {
        const auto equals = w[i].find('=');
        if (equals == std::string::npos)
            throw std::runtime_error("expect state: no value in " + w[i]);
        const std::string key = w[i].substr(0, equals);
        const std::string value = w[i].substr(equals + 1);
        if (key == "bits")
            note(faults, compare("ticked bits", value, std::to_string(tickedBits(driver))));
        else if (key == "text")
            note(faults,
                 compare("text of txtCV_Value", quoted(value), quoted(driver.Text("txtCV_Value"))));
        else if (key == "focus")
            note(faults,
                 compare("focus", value, driver.Focus() == "txtCV_Value" ? "value" : "other"));
        else if (key == "cv")
            note(faults, compare("CV_Value", value, std::to_string(driver.CvValue())));
        else if (key == "messages")
            note(faults, compare("messages", value, std::to_string(driver.Messages().size())));
        else if (key == "beeps")
            note(faults, compare("beeps", value, std::to_string(driver.Beeps())));
        else
            throw std::runtime_error("expect state: no " + key);
    }
    return faults;
}

// Every control of the window's table at its place in pixels, in Arial at its point size; on a
// small screen, where the window flows in rows, in its font.
std::string ScenarioRunner::ExpectLayout(ScenarioDriver& driver) {
    std::string faults;
    // When the window flows in rows, places are skipped and only fonts are checked.
    const bool fixed = driver.FixedGeometry();
    for (const forms::ControlSpec& spec : frmMain::Description().controls) {
        const std::string name = forms::DisplayName(spec);
        if (fixed) {
            // The table's units are turned into pixels with the same ToPixels used for the
            // window's client size.
            const ControlPlace expected{forms::ToPixels(spec.left), forms::ToPixels(spec.top),
                                        forms::ToPixels(spec.width), forms::ToPixels(spec.height)};
            const ControlPlace found = driver.Place(name);
            const auto text = [](const ControlPlace& p) {
                return std::to_string(p.left) + "," + std::to_string(p.top) + " " +
                       std::to_string(p.width) + "x" + std::to_string(p.height);
            };
            note(faults, compare(name + " place", text(expected), text(found)));
        }
        const ControlFont font = driver.Font(name);
        // Points are written by std::to_string, so 8.25 reads "8.250000" on both sides. Italic,
        // underline and strike-out fold into one flag, and the expected side always has that flag
        // off.
        const auto fontText = [](const std::string& family, double points, bool bold, bool other) {
            return family + " " + std::to_string(points) + (bold ? " bold" : "") +
                   (other ? " italic/underline/strike" : "");
        };
        note(faults, compare(name + " font", fontText("Arial", spec.fontSize, spec.bold, false),
                             fontText(font.family, font.points, font.bold,
                                      font.italic || font.underline || font.strikeOut)));
    }
    return faults;
}

// The window: caption, client size, fixed border without minimise and maximise boxes, centred,
// with a 32 x 32 icon; on a small screen, where the window flows, without size and place.
std::string ScenarioRunner::ExpectWindow(ScenarioDriver& driver) {
    const forms::FormSpec& spec = frmMain::Description();
    const WindowFacts facts = driver.Window();
    std::string faults;
    note(faults,
         compare("caption", quoted(shown(std::string(spec.caption))), quoted(facts.caption)));
    note(faults, compare("resizable", "no", yesNo(facts.resizable)));
    note(faults, compare("minimise box", "no", yesNo(facts.minimiseBox)));
    note(faults, compare("maximise box", "no", yesNo(facts.maximiseBox)));
    // A window that flows to fit a small screen is as wide as the screen allows.
    if (driver.FixedGeometry()) {
        note(faults,
             compare("client size",
                     std::to_string(forms::ToPixels(spec.clientWidth)) + "x" +
                         std::to_string(forms::ToPixels(spec.clientHeight)),
                     std::to_string(facts.clientWidth) + "x" + std::to_string(facts.clientHeight)));
        // Centred allows one pixel either way on each axis. An offCentreX of -1 passes and 2
        // fails.
        note(faults, compare("centred", "yes",
                             yesNo(facts.offCentreX >= -1 && facts.offCentreX <= 1 &&
                                   facts.offCentreY >= -1 && facts.offCentreY <= 1)));
    }
    // The icon size is checked on every screen, in fixed or flowing layout.
    note(faults, compare("icon size", "32x32",
                         std::to_string(facts.iconWidth) + "x" + std::to_string(facts.iconHeight)));
    return faults;
}

int RunScenarioFiles(int argc, char** argv, const ScenarioRunner::DriverFactory& makeDriver) {
    std::vector<Scenario> scenarios;
    try {
        // With no file names, the table is read from standard input.
        if (argc < 2) {
            scenarios = ReadScenarios(std::cin);
        } else {
            for (int i = 1; i < argc; ++i) {
                std::ifstream file(argv[i]);
                if (!file)
                    throw std::runtime_error(std::string("cannot open ") + argv[i]);
                // Scenarios from the files are appended in command-line order. A file that cannot
                // be opened or parsed ends the program with status 2 before any scenario runs.
                auto more = ReadScenarios(file);
                scenarios.insert(scenarios.end(), more.begin(), more.end());
            }
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 2;
    }
    // Status 2 covers bad input and an empty table. Status 1 means some scenario failed, and 0
    // means all passed.
    if (scenarios.empty()) {
        std::cerr << "no scenarios\n";
        return 2;
    }
    ScenarioRunner runner(makeDriver, std::cout);
    return runner.Run(scenarios) == 0 ? 0 : 1;
}
