/*
 * Passes each modal dialog's opening and closing to the opened and closed callbacks, when they are
 * set.
 */
#include "app/dialog_watch.h"

DialogWatch& DialogWatch::Instance() {
    static DialogWatch* watch = [] {
        auto* created = new DialogWatch;
        created->Register();
        return created;
    }();
    return *watch;
}

int DialogWatch::Enter(wxDialog*) {
    if (opened) opened();
    // Returning wxID_NONE lets the toolkit show the dialog as usual instead of answering it here.
    return wxID_NONE;
}

void DialogWatch::Exit(wxDialog*) {
    if (closed) closed();
}
