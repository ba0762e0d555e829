// FR, the main window: its controls come from the layout it derives from; each of its
// handlers hands over to one of the objects it conducts, which it builds and wires
// together.
#pragma once

#include <wx/timer.h>

#include "app/alert_teller.h"
#include "app/history_recorder.h"
#include "app/pass_runner.h"
#include "app/quit_key.h"
#include "app/site_list_box.h"
#include "ui/about_box.h"
#include "ui/focus_keeper.h"
#include "ui/main_frame_layout.h"
#include "ui/texts.h"
#include "watch/watch_schedule.h"

class FR : public MyFrame2 {
public:
    FR();
    ~FR();

    // Fills the message table for m_language.
    void SetLanguageTexts();
    // The message with its placeholders "%1%" to "%4%" filled; those not given vanish.
    wxString Message(Msg name, const wxString& a1 = wxString(), const wxString& a2 = wxString(),
                     const wxString& a3 = wxString(), const wxString& a4 = wxString()) const;
    // A pass over every listed site, now or, while a pass runs, right after it.
    void Search();
    void OnTimer(wxTimerEvent& event);

    // The objects the window conducts, for the window tests to drive and look into.
    WatchSchedule& Schedule() { return m_schedule; }
    SiteListBox& Sites() { return m_siteList; }
    HistoryRecorder& History() { return m_history; }
    PassRunner& Passes() { return m_passes; }

    // The countdown's one-second timer; a pass restarts it.
    wxTimer m_timer;
    // The message table and the rest of the program's texts, in m_language.
    Texts m_messages;
    wxString m_version;
    int m_language;

protected:
    void OnActivate(wxActivateEvent& event) override;
    void OnInfo(wxCommandEvent& event) override;
    void OnUrlKeyDown(wxKeyEvent& event) override;
    void OnAddUrl(wxCommandEvent& event) override;
    void OnDeleteUrl(wxCommandEvent& event) override;
    void OnSetItems(wxCommandEvent& event) override;
    void OnSiteSelected(wxCommandEvent& event) override;
    void OnSiteDoubleClicked(wxCommandEvent& event) override;
    void OnSitesKeyDown(wxKeyEvent& event) override;
    void OnSearchNow(wxCommandEvent& event) override;
    void OnShowHistory(wxCommandEvent& event) override;

private:
    void OnClose(wxCloseEvent& event);
    // Keys of the whole window, whichever control has the keyboard.
    void OnWindowKey(wxKeyEvent& event);
    // The window's own labels, title and menus, from the message table.
    void ShowTexts();

    // When passes run and when the user is told.
    WatchSchedule m_schedule;
    // Gives the keyboard back after the program's dialogs and the about box.
    FocusKeeper m_focusKeeper;
    AboutBox m_aboutBox;
    SiteListBox m_siteList;
    AlertTeller m_alerts;
    HistoryRecorder m_history;
    PassRunner m_passes;
    QuitKey m_quitKey{*this};
};
