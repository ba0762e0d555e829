// Tells the main window when any modal dialog or box of the program opens and closes,
// whoever opened it: a change waiting to be told must not open inside another dialog.
#pragma once

#include <wx/modalhook.h>

#include <functional>

class DialogWatch : public wxModalDialogHook {
public:
    // The one watch, registered with the toolkit on first use. Register it before any
    // other hook that may answer dialogs without showing them (the tests' hooks): those
    // are then asked first, and a dialog never shown is never counted.
    static DialogWatch& Instance();

    std::function<void()> opened;
    std::function<void()> closed;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
};
