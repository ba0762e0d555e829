// SS, the items window: one site's items as a check list, ticked = watched. It reads
// the site's item file when it opens and writes the ticks back when it is destroyed.
#pragma once

#include <string>
#include <vector>

#include "ui/items_window_layout.h"
#include "watch/item_file.h"

class FR;

class SS : public MyFrame1 {
public:
    SS(FR* frame, const wxString& address);
    ~SS();

protected:
    void OnButtonClick(wxCommandEvent& event) override;

private:
    void FillList();
    void OnCharHook(wxKeyEvent& event);

    FR* m_frame;
    std::string m_siteFile;         // the item file's name
    ItemFile m_file;                // the file as read
    std::vector<ItemLine> m_lines;  // its lines as the window reads them
    // Only a file that was read is written back: a missing file stays missing (the
    // site is still new to the search pass) and an unreadable one stays untouched.
    bool m_fileRead = false;

    friend struct SSAccess;  // lets the window tests look inside
};
