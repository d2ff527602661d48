// The Windows program in the user's language, under Windows or Wine:
//     pelmora-l10n-test LANGUAGE [DPI]
// LANGUAGE is what the system's user language must choose ("de" for a German user, "en" for
// an English one); DPI, where given, is the system's DPI the caller has set (144 for 150 %).
// Checks the window's texts, what a screen reader is told of every control, the message box's
// button, and that every language's captions fit their controls as Windows measures them in the
// controls' own fonts.

#include "forms/Application.h"
#include "forms/Catalogue.h"
#include "forms/Interaction.h"
#include "forms/Language.h"
#include "forms/win32/Dpi.h"
#include "forms/win32/MessageLoop.h"
#include "forms/win32/Text.h"
#include "forms/win32/Win32Form.h"
#include "ui/frmMain.h"

#include <oleacc.h>
#include <windows.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

using forms::win32::Narrow;
using forms::win32::Widen;
using forms::win32::Win32Form;

namespace {

int failures = 0;

void check(bool condition, const std::string& what) {
    std::cout << (condition ? "ok      " : "FAILED  ") << what << "\n";
    if (!condition)
        ++failures;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

BOOL CALLBACK findShownForm(HWND window, LPARAM result) {
    if (Win32Form* form = Win32Form::FromWindow(window); form && IsWindowVisible(window)) {
        *reinterpret_cast<Win32Form**>(result) = form;
        return FALSE;
    }
    return TRUE;
}

// A shown frmMain in the language chosen last.
struct ShownWindow {
    std::unique_ptr<frmMain> window = std::make_unique<frmMain>();
    Win32Form* form = nullptr;

    ShownWindow() {
        window->Show();
        forms::win32::DeliverPending();
        EnumThreadWindows(GetCurrentThreadId(), &findShownForm, reinterpret_cast<LPARAM>(&form));
        if (!form)
            throw std::runtime_error("frmMain is not shown");
    }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;
    ~ShownWindow() {
        window.reset();
        forms::win32::DeliverPending();
    }

    HWND Hwnd(const forms::ControlSpec& spec) const {
        return form->Named(spec.name, spec.index).Hwnd();
    }
};

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

// What oleacc tells a screen reader of a window: its name, and its description where the
// system keeps one (Wine answers without).
struct Accessible {
    std::string name;
    std::string description;
    bool hasDescription = false;
};

Accessible accessible(HWND window) {
    Accessible result;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return result;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK && text)
        result.name = Narrow(text);
    SysFreeString(text);
    text = nullptr;
    if (object->get_accDescription(self, &text) == S_OK && text) {
        result.description = Narrow(text);
        result.hasDescription = true;
    }
    SysFreeString(text);
    object->Release();
    return result;
}

// The name a reader gives each control: its caption, and the value box its label's.
std::string expectedName(const forms::ControlSpec& spec) {
    if (spec.kind == forms::ControlKind::TextBox)
        for (const auto& other : frmMain::Description().controls)
            if (other.labelFor == spec.name)
                return std::string(forms::Tr(other.caption));
    return std::string(forms::Tr(spec.caption));
}

void windowSpeaksTheLanguage(const std::string& language) {
    check(forms::LanguageTag() == language,
          "the user's language chooses " + language + " (found " + forms::LanguageTag() + ")");
    ShownWindow shown;
    check(windowText(shown.form->Window()) == "Pelmora", "the window's caption is Pelmora");
    for (const auto& spec : frmMain::Description().controls) {
        if (spec.kind == forms::ControlKind::TextBox)
            continue;
        const std::string name = forms::DisplayName(spec);
        const std::string expected =
            spec.name == "lblCredit" ? frmMain::CreditLine() : std::string(forms::Tr(spec.caption));
        check(windowText(shown.Hwnd(spec)) == expected,
              name + " shows " + quoted(expected) + " (found " +
                  quoted(windowText(shown.Hwnd(spec))) + ")");
    }
    if (language == "de") {
        const auto& controls = frmMain::Description().controls;
        const auto text = [&](std::string_view control, int index = forms::NoIndex) {
            for (const auto& spec : controls)
                if (spec.name == control && spec.index == index)
                    return windowText(shown.Hwnd(spec));
            return std::string();
        };
        check(text("optFunction", 0) == "CV berechnen", "German: CV berechnen");
        check(text("cmdExit") == "Ende", "German: Ende");
        check(text("cmdClear") == "Zur\u00fccksetzen", "German: Zur\u00fccksetzen");
        check(text("Frame1") == "Kreuzen Sie die Felder an, um die Bits zu setzen",
              "German: the frame's caption");
    }
}

void screenReaderNamesEveryControl() {
    ShownWindow shown;
    for (const auto& spec : frmMain::Description().controls) {
        if (spec.kind == forms::ControlKind::Label || spec.kind == forms::ControlKind::Frame)
            continue;
        const std::string name = forms::DisplayName(spec);
        const Accessible found = accessible(shown.Hwnd(spec));
        // Windows and Wine leave the colon of a label in the name, but strip its accelerator.
        check(found.name == expectedName(spec), name + " is named " + quoted(expectedName(spec)) +
                                                    " (found " + quoted(found.name) + ")");
        if (!spec.description.empty()) {
            const std::string expected(forms::Tr(spec.description));
            check(!found.hasDescription || found.description == expected,
                  name + " is described as " + quoted(expected) +
                      (found.hasDescription ? " (found " + quoted(found.description) + ")"
                                            : " where the system keeps descriptions"));
        }
    }
}

std::string& okText() {
    static std::string text;
    return text;
}

// Reads the shown message box's button, then presses it.
void CALLBACK readOkButton(HWND /*window*/, UINT /*message*/, UINT_PTR /*timer*/, DWORD /*time*/) {
    const HWND box = GetActiveWindow();
    if (!box || !GetDlgItem(box, IDOK))
        return;
    okText() = windowText(GetDlgItem(box, IDOK));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// The message box's one button says OK as the program's language does.
std::string okButtonText() {
    okText().clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &readOkButton);
    forms::MsgBox("Enter a value between 0 and 255", forms::MsgBoxStyle::Exclamation,
                  "CV Value Required");
    KillTimer(nullptr, timer);
    return okText();
}

// Every caption within its control as Windows measures it in the control's own font, with a
// few pixels to spare for a stand-in font a little wider than Arial; a check box's or option's
// box and the gap after it take their share, a button's edges theirs.
void everyTranslationFits(UINT expectedDpi) {
    std::vector<std::string> languages{"en"};
    for (const auto language : forms::ProgramCatalogue().languages)
        languages.emplace_back(language);
    for (const auto& language : languages) {
        forms::UseLanguages({language});
        ShownWindow shown;
        std::string faults;
        const auto measure = [&](HWND control, const forms::ControlSpec& spec) {
            const std::wstring text = Widen(windowText(control));
            RECT box{};
            GetClientRect(control, &box);
            const auto scale = [&](int pixels) {
                return MulDiv(pixels, static_cast<int>(forms::win32::DpiOfWindow(control)), 96);
            };
            constexpr int margin = 3;
            int room = box.right - box.left - scale(margin);
            if (spec.kind == forms::ControlKind::CheckBox ||
                spec.kind == forms::ControlKind::OptionButton)
                room -= GetSystemMetrics(SM_CXMENUCHECK) + scale(4);
            else if (spec.kind == forms::ControlKind::CommandButton)
                room -= 2 * (GetSystemMetrics(SM_CXEDGE) + scale(3));
            else if (spec.kind == forms::ControlKind::Frame)
                room -= 2 * scale(8);
            HDC dc = GetDC(control);
            const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
            const HGDIOBJ old = SelectObject(dc, font);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(control, dc);
            if (size.cx > room)
                faults += " " + forms::DisplayName(spec) + " " + quoted(Narrow(text)) + ": " +
                          std::to_string(size.cx) + " px in " + std::to_string(room) + ";";
        };
        const forms::ControlSpec* frame = nullptr;
        for (const auto& spec : frmMain::Description().controls) {
            if (spec.kind == forms::ControlKind::TextBox)
                continue;
            if (spec.kind == forms::ControlKind::Frame)
                frame = &spec;
            measure(shown.Hwnd(spec), spec);
        }
        // The frame's other caption, in Determine mode.
        for (const auto& spec : frmMain::Description().controls)
            if (spec.name == "optFunction" && spec.index == 1)
                SendMessageW(shown.Hwnd(spec), BM_CLICK, 0, 0);
        forms::win32::DeliverPending();
        if (frame)
            measure(shown.Hwnd(*frame), *frame);
        const UINT dpi = forms::win32::DpiOfWindow(shown.form->Window());
        if (expectedDpi != 0)
            check(dpi == expectedDpi, language + ": the window is shown at " +
                                          std::to_string(expectedDpi) + " dpi (found " +
                                          std::to_string(dpi) + ")");
        check(faults.empty(), language + ": every caption fits its control at " +
                                  std::to_string(dpi) + " dpi" + faults);
    }
}

} // namespace

int main(int argc, char** argv) {
    forms::Application app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: pelmora-l10n-test LANGUAGE [DPI]\n";
        return 2;
    }
    try {
        // The system's DPI the fit checks must see, where the caller has set one.
        const UINT expectedDpi = argc == 3 ? static_cast<UINT>(std::stoul(argv[2])) : 0;
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        windowSpeaksTheLanguage(argv[1]);
        screenReaderNamesEveryControl();
        const std::string ok = okButtonText();
        check(ok == forms::Tr("OK"), "the message box's button says " + quoted(forms::Tr("OK")) +
                                         " (found " + quoted(ok) + ")");
        forms::UseLanguages({"es"});
        check(okButtonText() == "Aceptar", "in Spanish it says Aceptar, from our catalogue");
        everyTranslationFits(expectedDpi);
        CoUninitialize();
    } catch (const std::exception& error) {
        std::cout << "FAILED  " << error.what() << "\n";
        return 1;
    }
    std::cout << (failures ? std::to_string(failures) + " failed" : "all passed") << "\n";
    return failures ? 1 : 0;
}
