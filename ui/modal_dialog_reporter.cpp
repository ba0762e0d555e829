#include "ui/modal_dialog_reporter.h"

ModalDialogReporter& ModalDialogReporter::Instance() {
    static ModalDialogReporter* reporter = [] {
        auto* created = new ModalDialogReporter;
        created->Register();
        return created;
    }();
    return *reporter;
}

int ModalDialogReporter::Enter(wxDialog*) {
    if (opened) opened();
    return wxID_NONE;
}

void ModalDialogReporter::Exit(wxDialog*) {
    if (closed) closed();
}
