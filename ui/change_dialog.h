// CF, the change dialog: tells which watched item changed and asks whether that
// position stays watched. ShowModal gives 1 (ticked), 0 (unticked) or wxID_CANCEL.
// Return confirms the box as it stands, wherever the focus is; Escape is the close box.
// A long message scrolls.
#pragma once

#include "ui/change_dialog_layout.h"

class FR;

class CF : public MyDialog1 {
public:
    CF(FR* frame, const wxString& changeText);
    ~CF();

protected:
    void OnButtonClick(wxCommandEvent& event) override;

private:
    void FitMessage();
    void Confirm();
    void OnCharHook(wxKeyEvent& event);

    FR* m_frame;
    wxString m_changeText;
};
