// CF, the change dialog: tells which watched item changed and asks whether that
// position stays watched. ShowModal gives 1 (ticked), 0 (unticked) or wxID_CANCEL.
// Return confirms the box as it stands, wherever the focus is; Escape is the close box.
// A long message scrolls. The words that changed stand out in bold.
#pragma once

#include "ui/change_dialog_layout.h"
#include "ui/marked_text.h"

class Texts;

class CF : public MyDialog1 {
public:
    // Over `parent`, the main window; the texts of the dialog's own controls come from
    // `texts`.
    CF(wxWindow* parent, const Texts& texts, const MarkedText& changeText);
    ~CF();

protected:
    void OnButtonClick(wxCommandEvent& event) override;

private:
    void FitMessage();
    void Confirm();
    void OnCharHook(wxKeyEvent& event);

    wxString m_changeText;
    MarkedText m_markedText;
};
