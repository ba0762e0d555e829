// The about box: the toolkit's own, which on this desktop is a window beside the main
// window rather than a modal box. One is shown at a time, and it goes with the main
// window; the keyboard comes back to where it was when the box closes.
#pragma once

#include <wx/aboutdlg.h>
#include <wx/string.h>

class FocusKeeper;
class Texts;
class wxWindow;

// What the about box shows: icon, name, version, what the program does, copyright and
// licence.
wxAboutDialogInfo AboutInfo(const Texts& texts, const wxString& version);

class AboutBox {
public:
    explicit AboutBox(FocusKeeper& focusKeeper) : m_focusKeeper(focusKeeper) {}
    ~AboutBox() { Close(); }
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    // Shows the box over `parent`, or brings the open one to the front.
    void Show(wxWindow* parent, const wxAboutDialogInfo& info);
    void Close();

private:
    void Closed();

    FocusKeeper& m_focusKeeper;
};
