// Gives the keyboard back to the control that had it before one of the program's
// dialogs took it: every modal dialog, and whatever else calls Leave and Return.
#pragma once

#include <wx/modalhook.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <utility>
#include <vector>

class FocusKeeper : public wxModalDialogHook {
public:
    FocusKeeper() { Register(); }
    ~FocusKeeper() override { Unregister(); }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

    // Remembers the control that has the keyboard now; `taker` is what takes it.
    void Leave(const void* taker);
    // Gives the keyboard back to the control remembered for `taker`, if it still exists.
    void Return(const void* taker);

    // The window manager activates the window behind a dialog only after the dialog
    // has gone, and the activation may hand the keyboard to a default control. Called
    // on that activation: puts the keyboard back where Return put it, and says whether
    // it did.
    bool ReturnOnActivation(wxWindow* activated);
    // A deactivation of `deactivated` means no activation of ours is pending any more,
    // unless it is the one a dialog caused by opening over it: the window manager may
    // tell that one only after the dialog has closed again, when it is no arrival of the
    // user elsewhere.
    void Deactivated(wxWindow* deactivated);

protected:
    int Enter(wxDialog* dialog) override {
        Leave(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { Return(dialog); }

private:
    // Dialogs may open inside dialogs; each remembers its own control. A dialog that
    // another hook answered without showing it never calls Exit, so entries are found
    // by their taker rather than popped in order.
    std::vector<std::pair<const void*, wxWeakRef<wxWindow>>> m_left;
    wxWeakRef<wxWindow> m_returned;
    // The window that was active when a dialog took the keyboard from it: its next
    // deactivation is that dialog's doing, however late it is told.
    wxWeakRef<wxWindow> m_leftActive;
};
