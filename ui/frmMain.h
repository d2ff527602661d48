#pragma once

#include "core/CvState.h"
#include "forms/CheckBox.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/FormSpec.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"

#include <memory>
#include <string>

// The program's only window: bit boxes and a value box, in Calculate or Determine mode.
class frmMain {
public:
    frmMain();

    // The window's description: every control's place, caption, font and start state.
    static const forms::FormSpec& Description();
    static std::string CreditLine();

    void Show() { form_->Show(); }
    const pelmora::CvState& State() const { return state_; }

private:
    void Form_Load();
    void cmdExit_Click();
    void chkBit_Click(int index);
    void cmdClear_Click();
    void optFunction_Click(int index);
    void txtCV_Value_GotFocus();
    void txtCV_Value_KeyPress(int& keyAscii);
    void cmdEvaluate_Click();

    void ClearBits();
    bool CalculateMode();

    // The controls the code reads or writes, checked against the window's table.
    forms::CheckBox chkBit(int index);
    template <int Index> forms::OptionButton optFunction();
    forms::Frame Frame1();
    forms::TextBox txtCV_Value();
    forms::CommandButton cmdEvaluate();
    forms::Label lblCredit();

    pelmora::CvState state_;
    std::unique_ptr<forms::Form> form_;
};
