/*
 * Describes the main window as a constant table of seventeen controls measured in twips, and binds
 * the window's events to the routines behind Calculate and Determine modes. The constructor builds
 * the platform form from the table, fetches references to the controls by name and index, then
 * registers each handler. The handlers change the controls and a shared state: in Calculate mode a
 * ticked box updates the value text, and in Determine mode Evaluate splits a typed value into
 * ticked boxes. Texts marked with N_ in the table pass through Tr where the code sets them.
 */
#include "frmMain.h"

#include "PelmoraIdentity.h"
#include "PelmoraVersion.h"
#include "forms/Interaction.h"
#include "forms/Language.h"
#include "forms/Platform.h"

#include <array>

namespace {

#include "pelmora.xpm"

using forms::ControlKind;
using forms::ControlSpec;
using forms::N_;
using forms::Tr;

// Frame1 starts with the Calculate caption, and optFunction_Click swaps between the two captions.
constexpr std::string_view CalculateCaption = N_("Check the boxes to set the bits");
constexpr std::string_view DetermineCaption = N_("Enter the CV value to evaluate (0-255)");

enum class Weight { Regular, Bold };

// Left, top, width and height are in twips, points is the font size, and tabIndex is the control's
// place in keyboard order.
constexpr ControlSpec row(ControlKind kind, std::string_view name, int index,
                          std::string_view container, int left, int top, int width, int height,
                          std::string_view caption, double points, Weight weight, int tabIndex) {
    return {.kind = kind,
            .name = name,
            .index = index,
            .container = container,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .caption = caption,
            .fontSize = points,
            .bold = weight == Weight::Bold,
            .tabIndex = tabIndex};
}

constexpr auto Option = ControlKind::OptionButton;
constexpr auto Check = ControlKind::CheckBox;
constexpr auto Button = ControlKind::CommandButton;
constexpr auto Label = ControlKind::Label;
constexpr auto Text = ControlKind::TextBox;
constexpr auto Frame = ControlKind::Frame;
constexpr auto Regular = Weight::Regular;
constexpr auto Bold = Weight::Bold;
// None marks a control that has no index in a control array.
constexpr int None = forms::NoIndex;
// An empty container places the control directly in the window.
constexpr std::string_view Window = "";

// The bit box for bit i stands at 240 + (7 - i) x 1080 twips, most significant on the left.
constexpr ControlSpec bitBox(int bit, std::string_view caption, std::string_view weight) {
    // Every bit box is bold 12 point, 975 × 375 twips, at top 600 inside Frame1. Its tab index is
    // 7 + bit, so chkBit(0) comes first at 7 and chkBit(7) last at 14. The weight text becomes the
    // box's accessible description.
    return row(Check, "chkBit", bit, "Frame1", 240 + (7 - bit) * 1080, 600, 975, 375, caption, 12,
               Bold, 7 + bit)
        .WithDescription(weight);
}

// clang-format off
constexpr std::array<ControlSpec, 17> controls{{
//      kind    name           index placed in left  top   width height caption                     points  weight   tab
    row(Option, "optFunction", 0,    Window,   480,  360,  2415, 255,   N_("Calculate CV Value"),   12,     Regular, 1)
        .Selected().WithToolTip(N_(" Set the individual bits to calculate the CV value ")),
    row(Option, "optFunction", 1,    Window,   3240, 360,  2415, 255,   N_("Determine CV Bits"),    12,     Regular, 2)
        .WithToolTip(N_(" Enter the CV value to determine the indivdual bits ")),
    row(Frame,  "Frame1",      None, Window,   240,  960,  8895, 2295,  CalculateCaption,           12,     Regular, 3),
    bitBox(7, N_("Bit 7"), N_("weight 128")),
    bitBox(6, N_("Bit 6"), N_("weight 64")),
    bitBox(5, N_("Bit 5"), N_("weight 32")),
    bitBox(4, N_("Bit 4"), N_("weight 16")),
    bitBox(3, N_("Bit 3"), N_("weight 8")),
    bitBox(2, N_("Bit 2"), N_("weight 4")),
    bitBox(1, N_("Bit 1"), N_("weight 2")),
    bitBox(0, N_("Bit 0"), N_("weight 1")),
    row(Label,  "lblCV_Value", None, "Frame1", 240,  1480, 1455, 375,   N_("CV Value:"),            14.25,  Bold,    15)
        .LabelFor("txtCV_Value"),
    // The stored text is overwritten by Form_Load before the window is first shown.
    row(Text,   "txtCV_Value", None, "Frame1", 1680, 1440, 855,  495,   "255",                      14.25,  Bold,    6)
        .ReadOnly().Centred().WithMaxLength(3).NumericKeypad(),
    row(Button, "cmdEvaluate", None, "Frame1", 2880, 1440, 2775, 495,   N_("Evaluate"),             12,     Regular, 4)
        .Disabled(),
    row(Button, "cmdClear",    None, "Frame1", 5880, 1440, 2775, 495,   N_("Clear"),                12,     Regular, 5),
    row(Button, "cmdExit",     None, Window,   7680, 3480, 1215, 495,   N_("Exit"),                 12,     Regular, 16)
        .WithToolTip(N_(" Exit the program ")),
    // Form_Load writes the credit line.
    row(Label,  "lblCredit",   None, Window,   480,  3720, 4095, 255,   "",                         9,      Regular, 0),
}};
// clang-format on

constexpr forms::FormSpec description{.name = "frmMain",
                                      .caption = N_("Pelmora"),
                                      .clientWidth = 9375,
                                      .clientHeight = 4260,
                                      .fontSize = 8.25,
                                      .icon = pelmora_xpm,
                                      .controls = controls};

// A control of this window, its name, index and kind checked against the table above.
template <forms::ControlName Name, int Index = forms::NoIndex>
constexpr forms::ControlRef<description, Name, Index> Control{};

} // namespace

const forms::FormSpec& frmMain::Description() {
    return description;
}

std::string frmMain::CreditLine() {
    const std::string version =
        std::to_string(pelmora::VersionMajor) + "." + std::to_string(pelmora::VersionMinor);
    return "Pelmora v" + version + " " + "\u00a9" + " " + pelmora::Copyright;
}

// The control references are taken from form_, so form_ must be declared before them in the class,
// because members are initialised in declaration order.
frmMain::frmMain()
    : form_(forms::platform::CreateForm(description)),
      optFunction(form_->Members(Control<"optFunction">)), Frame1((*form_)(Control<"Frame1">)),
      chkBit(form_->Members(Control<"chkBit">)), txtCV_Value((*form_)(Control<"txtCV_Value">)),
      cmdEvaluate((*form_)(Control<"cmdEvaluate">)), lblCredit((*form_)(Control<"lblCredit">)) {
    form_->OnLoad([this] { Form_Load(); });
    form_->OnClick(Control<"cmdExit">, [this] { cmdExit_Click(); });
    // Handlers for a control array receive the index of the control that was clicked.
    form_->OnClick(Control<"chkBit">, [this](int index) { chkBit_Click(index); });
    form_->OnClick(Control<"cmdClear">, [this] { cmdClear_Click(); });
    form_->OnClick(Control<"optFunction">, [this](int index) { optFunction_Click(index); });
    form_->OnGotFocus(Control<"txtCV_Value">, [this] { txtCV_Value_GotFocus(); });
    // keyAscii is passed by reference, so the handler can change or cancel the key.
    form_->OnKeyPress(Control<"txtCV_Value">,
                      [this](int& keyAscii) { txtCV_Value_KeyPress(keyAscii); });
    form_->OnClick(Control<"cmdEvaluate">, [this] { cmdEvaluate_Click(); });
}

void frmMain::Form_Load() {
    lblCredit.SetCaption(CreditLine());
    // The value is zeroed and the box shows "0", replacing the "255" stored in the table.
    state_.CV_Value = 0;
    txtCV_Value.SetText("0");
    state_.Initialise();
}

void frmMain::cmdExit_Click() {
    // The form is unloaded before the program is ended.
    form_->Unload();
    forms::End();
}

void frmMain::chkBit_Click(int index) {
    // A click while in Determine mode leaves the value and the text untouched.
    if (!CalculateMode())
        return;
    // ApplyBit gets the bit and the box's value after the click, and the box then shows the
    // state's value text.
    state_.ApplyBit(index, chkBit.at(static_cast<std::size_t>(index)).Value());
    txtCV_Value.SetText(state_.ValueText());
}

void frmMain::ClearBits() {
    for (forms::CheckBox& box : chkBit) // bit 0 first
        box.SetValue(false);
}

void frmMain::cmdClear_Click() {
    ClearBits();
    // In Determine mode, clearing also empties the entry and puts the focus back in it for a new
    // value.
    if (DetermineMode()) {
        txtCV_Value.SetText("");
        txtCV_Value.SetFocus();
    }
}

// The index is not used. CalculateMode and DetermineMode are read after the click has moved the
// selection.
void frmMain::optFunction_Click(int /*index*/) {
    // The boxes are cleared before either branch, so neither mode starts with ticks left over from
    // the other.
    ClearBits();
    if (CalculateMode()) {
        Frame1.SetCaption(Tr(CalculateCaption));
        cmdEvaluate.SetEnabled(false);
        txtCV_Value.SetLocked(true);
        txtCV_Value.SetText("0");
        // Back in Calculate mode, the text shows "0" and the state is reset with it.
        state_.Reset();
    } else {
        Frame1.SetCaption(Tr(DetermineCaption));
        cmdEvaluate.SetEnabled(true);
        txtCV_Value.SetLocked(false);
        txtCV_Value.SetText("");
        // The focus moves last, after the box has been unlocked and emptied.
        txtCV_Value.SetFocus();
    }
}

void frmMain::txtCV_Value_GotFocus() {
    // Entering the box in Determine mode wipes the ticks from the previous evaluation.
    if (DetermineMode())
        ClearBits();
}

void frmMain::txtCV_Value_KeyPress(int& keyAscii) {
    // Any key that IsDigitKey rejects is swallowed by setting keyAscii to 0, and a beep sounds.
    if (!pelmora::CvState::IsDigitKey(keyAscii)) {
        keyAscii = 0;
        forms::Beep();
    }
}

void frmMain::cmdEvaluate_Click() {
    // Clearing comes first, so an empty or rejected entry leaves every box clear.
    ClearBits();
    const auto entry = pelmora::CvState::CheckEntry(txtCV_Value.Text());
    switch (entry.kind) {
    case pelmora::EntryResult::Kind::Empty:
        forms::MsgBox(Tr("Enter a value between 0 and 255"), forms::MsgBoxStyle::Exclamation,
                      Tr("CV Value Required"));
        // The focus returns to the empty box so a value can be typed.
        txtCV_Value.SetFocus();
        break;
    case pelmora::EntryResult::Kind::OutOfRange:
        forms::MsgBox(Tr("CV Value MUST be between 0 and 255"), forms::MsgBoxStyle::Critical,
                      Tr("Value Out of Range"));
        // An out-of-range entry is erased before the focus returns to the box.
        txtCV_Value.SetText("");
        txtCV_Value.SetFocus();
        break;
    case pelmora::EntryResult::Kind::Value: {
        // Only the first setCount entries of split.order are read, and each one names a bit whose
        // box is ticked.
        const auto split = pelmora::CvState::SplitValue(entry.value);
        for (std::size_t i = 0; i < split.setCount; ++i)
            chkBit.at(static_cast<std::size_t>(split.order[i])).SetValue(true);
        break;
    }
    }
}
