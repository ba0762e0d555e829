// The message table of the main window: every text the program shows in two languages.
#include "app/message_table.h"

#include "app/main_frame.h"

namespace {

// The table of one language, filled apart from any window, so that a text can be shown
// before the main window exists.
struct MessageTexts {
    // Held by reference: Fill writes straight into the caller's array and keeps no copy, so a
    // MessageTexts must not outlive the table it was built on.
    MessageTable& m_messages;
    // Only 0 and 1 pick a branch of Fill. Any other value sets just entries 0 and 15 and leaves
    // every other entry as it was.
    int m_language;
    void Fill();
};

}  // namespace

// Builds a temporary filler bound to `messages` and runs it once, so nothing stays behind after
// the call. Calling again with the other language overwrites each entry that language sets,
// because both branches write the same entry numbers.
void FillMessageTable(MessageTable& messages, int language) {
    MessageTexts{messages, language}.Fill();
}

// The main window's table takes the texts of its own m_language; setting m_language and calling
// this again swaps every language text in place.
void FR::SetLanguageTexts() { FillMessageTable(m_messages, m_language); }

// Entries 0 to 15 hold the texts of the windows and the pass; further texts start at 40,
// so that the entries between stay empty.
void MessageTexts::Fill() {
    // Entries 0 and 15 are written before the language test, so they hold the same text for every
    // language value, even one that matches neither branch.
    m_messages[0] = wxS("Varnwatch");
    m_messages[15] = wxS("Info");
    // The German branch (0) and the English branch (1) assign exactly the same set of entries. In
    // both, entries 63, 65, 66 and 83 to 98 are never written and stay as they were.
    if (m_language == 0) {
        m_messages[1] = wxS("Wollen Sie diese Url löschen?");
        m_messages[2] = wxS("suche...");
        // The text opens with a line break, so it starts on a new line when it is joined behind
        // other text.
        m_messages[3] =
            wxS("\nFrames gefunden bei:\n%1%\nSie müssen die Url auf den korrekten Frame setzen.");
        m_messages[4] = wxS("Änderungen gefunden bei:\n%1%\nBei Eintrag:\n%2%\n");
        m_messages[5] = wxS("%1%\nFehler! Besteht eine Internetverbindung?\n");
        // Two placeholders, filled through Message; for example "4" and "07" give "nächste Suche
        // in 4:07 Minuten".
        m_messages[6] = wxS("nächste Suche in %1%:%2% Minuten");
        m_messages[7] = wxS("Diesen Eintrag weiterhin beobachten. (Im Zweifelsfall nicht ändern.)");
        m_messages[8] = wxS(
            "Die gesetzten Einträge werden beobachtet. Sie brauchen im Normalfall nichts ändern.");
        m_messages[9] = wxS("einfügen von URLs mit Strg-v");
        m_messages[10] = wxS("füge Url zu Websites hinzu");
        m_messages[11] = wxS("lösche Url von Websites");
        m_messages[12] = wxS("zu beobachtende Einträge");
        m_messages[13] = wxS("jetzt suchen");
        m_messages[14] = wxS("Hilfe");
        // The first of the texts from 40 on; the entries between 16 and 39 are left unwritten
        // here.
        m_messages[40] =
            wxS("Die Liste der Websites kann nicht gespeichert werden, weil die Datei "
                "websites.txt nicht gelesen werden konnte. Ihre Änderungen an der Liste gehen "
                "beim Beenden verloren; die Datei bleibt, wie sie ist.");
        m_messages[41] = wxS("Ja");
        m_messages[42] = wxS("Nein");
        m_messages[43] =
            wxS("Grund: Diese Adresse kann nicht abgerufen werden (Leerzeichen, Nullbyte oder "
                "unbekannte Form).");
        m_messages[44] = wxS("Grund: Der Server wurde nicht gefunden.");
        m_messages[45] =
            wxS("Grund: Der Server hat die Verbindung abgelehnt oder ist nicht erreichbar.");
        m_messages[46] = wxS("Grund: Keine vollständige Antwort innerhalb von 5 Sekunden.");
        // Message fills %1% with the number passed in; entry 60 has the same form, while entries
        // 57 to 59 name their status inside the text and take no argument.
        m_messages[47] = wxS("Grund: Fehler auf dem Server (HTTP-Status %1%).");
        m_messages[48] = wxS("Grund: Die Seite ist größer als 64 MB.");
        m_messages[49] = wxS("Grund: Zu viele Weiterleitungen (mehr als 20).");
        m_messages[50] =
            wxS("Grund: Weiterleitung auf eine Adresse, die nicht mit http oder https beginnt.");
        m_messages[51] = wxS("Grund: Übertragungsfehler (%1%).");
        m_messages[52] = wxS("vorher:");
        m_messages[53] = wxS("(kein Eintrag an dieser Stelle)");
        m_messages[54] = wxS("Weitere geänderte Einträge dieser Seite (vorher → jetzt):");
        // Blanks on both sides are part of the entry, so callers can join two texts with it
        // without adding their own spaces.
        m_messages[55] = wxS(" → ");
        m_messages[56] = wxS("… und %1% weitere");
        m_messages[57] = wxS("Grund: Die Seite wurde nicht gefunden (404).");
        m_messages[58] = wxS("Grund: Zugriff verweigert (403).");
        m_messages[59] = wxS("Grund: Der Server meldet zu viele Anfragen (429).");
        m_messages[60] = wxS("Grund: Der Server hat die Anfrage abgewiesen (HTTP-Status %1%).");
        m_messages[61] =
            wxS("Varnwatch läuft bereits in diesem Ordner:\n%1%\nEs kann nur ein Varnwatch je "
                "Ordner laufen; sonst würde eines die Liste des anderen überschreiben.");
        m_messages[62] =
            wxS("Varnwatch kann in diesem Ordner nicht starten, weil die Sperrdatei "
                ".varnwatch.lock nicht angelegt werden kann:\n%1%");
        // Entries are written out of number order (64, then 80 to 82, then 67 to 79). That is
        // harmless, because each index is assigned once per branch.
        m_messages[64] = wxS("Varnwatch: Änderung gefunden");
        m_messages[80] = wxS("Beobachtet Webseiten auf Änderungen in ausgewählten Textstellen.");
        m_messages[81] = wxS("1 Website konnte nicht abgerufen werden:");
        m_messages[82] = wxS("%1% Websites konnten nicht abgerufen werden:");
        m_messages[67] = wxS("Ansicht");
        m_messages[68] = wxS("Verlauf");
        m_messages[69] = wxS("Zeit");
        m_messages[70] = wxS("Website");
        m_messages[71] = wxS("vorher");
        m_messages[72] = wxS("jetzt");
        m_messages[73] = wxS("geprüft");
        m_messages[74] = wxS("Ergebnis");
        m_messages[75] = wxS("unverändert");
        m_messages[76] = wxS("geänderte Einträge: %1%");
        m_messages[77] = wxS("neu, gespeicherte Einträge: %1%");
        m_messages[78] = wxS("Download fehlgeschlagen.");
        // The closing sentence holds because RecordPass queues this alert only while
        // m_toldHistoryUnwritable is still false, and then sets it.
        m_messages[79] =
            wxS("Der Verlauf kann nicht in die Datei history.txt geschrieben werden:\n%1%\n"
                "Die Suche läuft weiter. Diese Meldung erscheint nur einmal.");
    } else if (m_language == 1) {
        // The English entries use the same numbers and the same placeholders as the German ones,
        // so each call of Message fits either language.
        m_messages[1] = wxS("Do you want delete this Url?");
        m_messages[2] = wxS("searching...");
        m_messages[3] = wxS("\nFrames found at:\n%1%\nYou must set the Url to the korrekt Frame.");
        m_messages[4] = wxS("Changes found at:\n%1%\nAt Item:\n%2%\n");
        m_messages[5] = wxS("%1%\nError! Is there a Internetconnection?\n");
        m_messages[6] = wxS("next Search in %1%:%2% Minutes");
        m_messages[7] = wxS("Watch this Item further on. (Do not change in the case of doubt.)");
        m_messages[8] =
            wxS("The checked items will be watched. You need to change normally nothing.");
        m_messages[9] = wxS("add URLs with Strg-v");
        m_messages[10] = wxS("add Url to Websites");
        m_messages[11] = wxS("delete Url from Websites");
        m_messages[12] = wxS("to be watched Items");
        m_messages[13] = wxS("Search now");
        m_messages[14] = wxS("Help");
        m_messages[40] =
            wxS("The list of websites cannot be saved, because the file websites.txt could not "
                "be read. Your changes to the list will be lost when the program ends; the file "
                "stays as it is.");
        m_messages[41] = wxS("Yes");
        m_messages[42] = wxS("No");
        m_messages[43] =
            wxS("Reason: this address cannot be requested (a blank, a zero byte or an unknown "
                "form).");
        m_messages[44] = wxS("Reason: the server was not found.");
        m_messages[45] = wxS("Reason: the server refused the connection or cannot be reached.");
        m_messages[46] = wxS("Reason: no complete answer within 5 seconds.");
        m_messages[47] = wxS("Reason: error on the server (HTTP status %1%).");
        m_messages[48] = wxS("Reason: the page is larger than 64 MB.");
        m_messages[49] = wxS("Reason: too many redirects (more than 20).");
        m_messages[50] = wxS("Reason: a redirect to an address that is not http or https.");
        m_messages[51] = wxS("Reason: transfer error (%1%).");
        m_messages[52] = wxS("before:");
        m_messages[53] = wxS("(no item at this place)");
        m_messages[54] = wxS("Other changed items of this page (before → now):");
        m_messages[55] = wxS(" → ");
        m_messages[56] = wxS("… and %1% more");
        m_messages[57] = wxS("Reason: the page was not found (404).");
        m_messages[58] = wxS("Reason: access denied (403).");
        m_messages[59] = wxS("Reason: the server reports too many requests (429).");
        m_messages[60] = wxS("Reason: the server turned the request down (HTTP status %1%).");
        m_messages[61] =
            wxS("Varnwatch already runs in this folder:\n%1%\nOnly one Varnwatch can run per "
                "folder; otherwise one would overwrite the other's list.");
        m_messages[62] =
            wxS("Varnwatch cannot start in this folder, because the lock file .varnwatch.lock "
                "cannot be made:\n%1%");
        m_messages[64] = wxS("Varnwatch: change found");
        m_messages[80] = wxS("Watches web pages for changes in chosen pieces of their text.");
        m_messages[81] = wxS("1 website could not be fetched:");
        m_messages[82] = wxS("%1% websites could not be fetched:");
        m_messages[67] = wxS("View");
        m_messages[68] = wxS("History");
        m_messages[69] = wxS("Time");
        m_messages[70] = wxS("Website");
        m_messages[71] = wxS("before");
        m_messages[72] = wxS("now");
        m_messages[73] = wxS("checked");
        m_messages[74] = wxS("Outcome");
        m_messages[75] = wxS("unchanged");
        m_messages[76] = wxS("changed items: %1%");
        m_messages[77] = wxS("new, items stored: %1%");
        m_messages[78] = wxS("Download failed.");
        m_messages[79] =
            wxS("The history cannot be written to the file history.txt:\n%1%\n"
                "Searching goes on. This message is shown only once.");
    }
}

// Placeholders are filled in number order; each replacement resumes behind the text
// it inserted, so "%2%" inside the first argument is filled too, but "%1%" is not.
wxString FR::Message(int index, const wxString& a1, const wxString& a2, const wxString& a3,
                     const wxString& a4) const {
    // `index` must lie below the table's 99 entries; std::array's [] does no check. An entry that
    // no branch wrote gives back an empty text.
    wxString text = m_messages[index];
    // wxString::Replace replaces every occurrence by default, so a placeholder that appears twice
    // in a text gets the argument both times.
    text.Replace(wxS("%1%"), a1);
    text.Replace(wxS("%2%"), a2);
    text.Replace(wxS("%3%"), a3);
    // An argument left at its default is empty and its placeholder simply vanishes. For example,
    // entry 6 with no arguments gives "next Search in : Minutes", and entry 4 with only a1 leaves
    // "At Item:\n" followed by nothing.
    text.Replace(wxS("%4%"), a4);
    return text;
}
