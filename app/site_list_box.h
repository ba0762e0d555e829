// The site list as the main window shows it: websites.txt read once into the list box,
// addresses added to and deleted from both, and the list saved after every change, or
// the user told once why it cannot be.
#pragma once

#include <string>
#include <vector>

#include "watch/site_list.h"

class Texts;
class wxListBox;
class wxTextCtrl;
class wxWindow;

class SiteListBox {
public:
    // `window` is the parent of the boxes that ask and tell.
    SiteListBox(wxWindow& window, wxListBox& box, const Texts& texts);

    // Reads websites.txt into the box and selects its first entry. A file that cannot be
    // read is reported and left alone from then on.
    void Load();
    const SiteList& Sites() const { return m_sites; }
    // The selected entry's address, or null when none is selected.
    const std::string* Selected() const;

    // Appends the addresses and saves the list.
    void Add(const std::vector<std::string>& addresses);
    // What an addition from the URL field did.
    struct Addition {
        bool added = false;          // at least one address is new in the list
        bool alreadyListed = false;  // one was listed before: it is selected, not added
    };
    // Adds the addresses typed or pasted into `field`, each line an entry of its own
    // without the blanks around it, and empties the field. An address the list holds
    // already is not added again; the entry that holds it is selected instead.
    Addition AddFrom(wxTextCtrl& field);
    // Asks whether to delete the selected entry and deletes it on "Ja"; the entry that
    // moves up into its place is selected. True when it was deleted.
    bool DeleteSelected();
    // Writes the list, as at every close; a failure goes to the log.
    void Save();

private:
    // After an add or delete: saves the list, or tells once why it cannot be saved.
    void Changed();

    wxWindow& m_window;
    wxListBox& m_box;
    const Texts& m_texts;
    SiteList m_sites;
    // The user has been told once that changes to the list cannot be saved.
    bool m_toldUnsaved = false;
};
