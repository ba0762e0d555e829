// SS, the items window: one site's items as a check list, ticked = watched. It reads
// the site's item file when it opens and writes the ticks back when it is destroyed.
#pragma once

#include <string>
#include <vector>

#include "ui/items_window_layout.h"
#include "watch/item_file.h"

class Texts;

// Told when an items window takes its site's item file and when it has written it back:
// no pass may write the file in between.
class ItemsWindowListener {
public:
    virtual void ItemsWindowOpened(const std::string& fileName) = 0;
    virtual void ItemsWindowClosed(const std::string& fileName) = 0;

protected:
    ~ItemsWindowListener() = default;
};

class SS : public MyFrame1 {
public:
    // `mainWindow` is disabled while the items window is open.
    SS(wxWindow* mainWindow, const Texts& texts, const wxString& address,
       ItemsWindowListener& listener);
    ~SS();

protected:
    void OnButtonClick(wxCommandEvent& event) override;

private:
    void FillList();
    void OnCharHook(wxKeyEvent& event);

    wxWindow* m_frame;
    ItemsWindowListener& m_listener;
    std::string m_siteFile;         // the item file's name
    ItemFile m_file;                // the file as read
    std::vector<ItemLine> m_lines;  // its lines as the window reads them
    // Only a file that was read is written back: a missing file stays missing (the
    // site is still new to the search pass) and an unreadable one stays untouched.
    bool m_fileRead = false;
};
