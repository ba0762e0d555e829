// The message table: every text the program shows in two languages.
#include "ui/message_table.h"

namespace {

struct MessageRow {
    Msg name;
    const wxChar* german;
    const wxChar* english;
};

// Every message once, in number order, German before English. Messages 0 to 15 are the
// texts of the windows and the pass; further texts start at 40, so that the entries
// between stay empty. "%1%" to "%4%" are filled by Texts::Message. Why a download failed
// is a table of its own (reason_table.cpp).
constexpr MessageRow kMessageRows[] = {
    {Msg::programName, wxS("Varnwatch"), wxS("Varnwatch")},
    {Msg::deleteQuestion, wxS("Wollen Sie diese Url löschen?"),
     wxS("Do you want delete this Url?")},
    {Msg::searching, wxS("suche..."), wxS("searching...")},
    {Msg::framesFound,
     wxS("\nFrames gefunden bei:\n%1%\nSie müssen die Url auf den korrekten Frame setzen."),
     wxS("\nFrames found at:\n%1%\nYou must set the Url to the korrekt Frame.")},
    {Msg::changeFound, wxS("Änderungen gefunden bei:\n%1%\nBei Eintrag:\n%2%\n"),
     wxS("Changes found at:\n%1%\nAt Item:\n%2%\n")},
    {Msg::siteFailed, wxS("%1%\nFehler! Besteht eine Internetverbindung?\n"),
     wxS("%1%\nError! Is there a Internetconnection?\n")},
    {Msg::countdown, wxS("nächste Suche in %1%:%2% Minuten"),
     wxS("next Search in %1%:%2% Minutes")},
    {Msg::keepWatching, wxS("Diesen Eintrag weiterhin beobachten. (Im Zweifelsfall nicht ändern.)"),
     wxS("Watch this Item further on. (Do not change in the case of doubt.)")},
    {Msg::itemsHint,
     wxS("Die gesetzten Einträge werden beobachtet. Sie brauchen im Normalfall nichts ändern."),
     wxS("The checked items will be watched. You need to change normally nothing.")},
    {Msg::urlTip, wxS("einfügen von URLs mit Strg-v"), wxS("add URLs with Strg-v")},
    {Msg::addButton, wxS("füge Url zu Websites hinzu"), wxS("add Url to Websites")},
    {Msg::deleteButton, wxS("lösche Url von Websites"), wxS("delete Url from Websites")},
    {Msg::itemsButton, wxS("zu beobachtende Einträge"), wxS("to be watched Items")},
    {Msg::searchButton, wxS("jetzt suchen"), wxS("Search now")},
    {Msg::helpMenu, wxS("Hilfe"), wxS("Help")},
    {Msg::infoItem, wxS("Info"), wxS("Info")},
    {Msg::listUnsaved,
     wxS("Die Liste der Websites kann nicht gespeichert werden, weil die Datei websites.txt nicht "
         "gelesen werden konnte. Ihre Änderungen an der Liste gehen beim Beenden verloren; die "
         "Datei bleibt, wie sie ist."),
     wxS("The list of websites cannot be saved, because the file websites.txt could not be read. "
         "Your changes to the list will be lost when the program ends; the file stays as it is.")},
    {Msg::yes, wxS("Ja"), wxS("Yes")},
    {Msg::no, wxS("Nein"), wxS("No")},
    {Msg::beforeHeading, wxS("vorher:"), wxS("before:")},
    {Msg::noItem, wxS("(kein Eintrag an dieser Stelle)"), wxS("(no item at this place)")},
    {Msg::otherChanges, wxS("Weitere geänderte Einträge dieser Seite (vorher → jetzt):"),
     wxS("Other changed items of this page (before → now):")},
    {Msg::arrow, wxS(" → "), wxS(" → ")},
    {Msg::andMore, wxS("… und %1% weitere"), wxS("… and %1% more")},
    {Msg::alreadyRunning,
     wxS("Varnwatch läuft bereits in diesem Ordner:\n%1%\nEs kann nur ein Varnwatch je Ordner "
         "laufen; sonst würde eines die Liste des anderen überschreiben."),
     wxS("Varnwatch already runs in this folder:\n%1%\nOnly one Varnwatch can run per folder; "
         "otherwise one would overwrite the other's list.")},
    {Msg::lockFailed,
     wxS("Varnwatch kann in diesem Ordner nicht starten, weil die Sperrdatei .varnwatch.lock nicht "
         "angelegt werden kann:\n%1%"),
     wxS("Varnwatch cannot start in this folder, because the lock file .varnwatch.lock cannot be "
         "made:\n%1%")},
    {Msg::changeNotice, wxS("Änderung gefunden"), wxS("Change found")},
    {Msg::viewMenu, wxS("Ansicht"), wxS("View")},
    {Msg::historyItem, wxS("Verlauf"), wxS("History")},
    {Msg::timeColumn, wxS("Zeit"), wxS("Time")},
    {Msg::siteColumn, wxS("Website"), wxS("Website")},
    {Msg::beforeColumn, wxS("vorher"), wxS("before")},
    {Msg::nowColumn, wxS("jetzt"), wxS("now")},
    {Msg::checked, wxS("geprüft"), wxS("checked")},
    {Msg::outcomeColumn, wxS("Ergebnis"), wxS("Outcome")},
    {Msg::unchanged, wxS("unverändert"), wxS("unchanged")},
    {Msg::changedItems, wxS("geänderte Einträge: %1%"), wxS("changed items: %1%")},
    {Msg::newSite, wxS("neu, gespeicherte Einträge: %1%"), wxS("new, items stored: %1%")},
    {Msg::downloadFailed, wxS("Download fehlgeschlagen."), wxS("Download failed.")},
    {Msg::historyUnwritable,
     wxS("Der Verlauf kann nicht in die Datei history.txt geschrieben werden:\n%1%\nDie Suche "
         "läuft weiter. Diese Meldung erscheint nur einmal."),
     wxS("The history cannot be written to the file history.txt:\n%1%\nSearching goes on. This "
         "message is shown only once.")},
    {Msg::description, wxS("Beobachtet Webseiten auf Änderungen in ausgewählten Textstellen."),
     wxS("Watches web pages for changes in chosen pieces of their text.")},
    {Msg::oneFailed, wxS("1 Website konnte nicht abgerufen werden:"),
     wxS("1 website could not be fetched:")},
    {Msg::manyFailed, wxS("%1% Websites konnten nicht abgerufen werden:"),
     wxS("%1% websites could not be fetched:")},
    {Msg::positionColumn, wxS("Position"), wxS("Position")},
    {Msg::alreadyListed, wxS("Diese Url steht schon in der Liste; sie ist ausgewählt."),
     wxS("This Url is already in the list; it is selected.")},
};

constexpr bool InNumberOrder() {
    for (size_t i = 1; i < std::size(kMessageRows); ++i) {
        if (Index(kMessageRows[i - 1].name) >= Index(kMessageRows[i].name)) return false;
    }
    return true;
}
static_assert(InNumberOrder(), "one row per message, in number order");
static_assert(Index(std::end(kMessageRows)[-1].name) < std::tuple_size_v<MessageTable>);

// The program's name and the menu item "Info" read the same in every language.
const wxChar* TextIn(const MessageRow& row, int language) {
    if (language == 0) return row.german;
    if (language == 1) return row.english;
    return row.name == Msg::programName || row.name == Msg::infoItem ? row.german : nullptr;
}

}  // namespace

void FillMessageTable(MessageTable& messages, int language) {
    for (const MessageRow& row : kMessageRows) {
        if (const wxChar* text = TextIn(row, language)) messages[Index(row.name)] = text;
    }
}
