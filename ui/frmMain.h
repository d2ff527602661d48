#pragma once

#include "core/CvState.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/FormSpec.h"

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
    bool CalculateMode() { return optFunction(0).Value(); }

    forms::Control& chkBit(int index) { return (*form_)("chkBit", index); }
    forms::Control& optFunction(int index) { return (*form_)("optFunction", index); }
    forms::Control& Frame1() { return (*form_)("Frame1"); }
    forms::Control& txtCV_Value() { return (*form_)("txtCV_Value"); }
    forms::Control& cmdEvaluate() { return (*form_)("cmdEvaluate"); }
    forms::Control& lblCredit() { return (*form_)("lblCredit"); }

    pelmora::CvState state_;
    std::unique_ptr<forms::Form> form_;
};
