// FR, the main window: the site list, the message table and, from the layout
// it derives from, every control of the window.
#pragma once

#include <wx/timer.h>

#include <array>

#include "ui/main_frame_layout.h"

class FR : public MyFrame2 {
public:
    FR();
    ~FR();

    void SetLanguageTexts();
    wxString Message(int index, const wxString& a1, const wxString& a2, const wxString& a3,
                     const wxString& a4) const;
    void Search();
    void OnTimer(wxTimerEvent& event);

private:
    friend struct FRAccess;  // lets the window tests look inside

    class PassObserver;

    void LoadSiteList();
    void SaveSiteList();
    // A message without placeholders.
    wxString Text(int index) const {
        return Message(index, wxString(), wxString(), wxString(), wxString());
    }

    wxTimer m_timer;
    int m_minutesLeft;
    int m_secondsLeft;
    std::array<wxString, 99> m_messages;
    wxString m_version;
    int m_language;
    // Set when websites.txt exists but could not be read: the empty list on screen
    // must then never replace the user's file.
    bool m_siteListUnreadable = false;
    bool m_searching = false;
};
