// The message table of the main window: every text the program shows in two languages.
#include "app/main_frame.h"

void FR::SetLanguageTexts() {
    m_messages[0] = wxS("Varnwatch");
    m_messages[15] = wxS("Info");
    if (m_language == 0) {
        m_messages[1] = wxS("Wollen Sie diese Url löschen?");
        m_messages[2] = wxS("suche...");
        m_messages[3] =
            wxS("\nFrames gefunden bei:\n%1%\nSie müssen die Url auf den korrekten Frame setzen.");
        m_messages[4] = wxS("Änderungen gefunden bei:\n%1%\nBei Eintrag:\n%2%\n");
        m_messages[5] = wxS("%1%\nFehler! Besteht eine Internetverbindung?\n");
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
        m_messages[40] =
            wxS("Die Liste der Websites kann nicht gespeichert werden, weil die Datei "
                "websites.txt nicht gelesen werden konnte. Ihre Änderungen an der Liste gehen "
                "beim Beenden verloren; die Datei bleibt, wie sie ist.");
        m_messages[41] = wxS("Ja");
        m_messages[42] = wxS("Nein");
    } else if (m_language == 1) {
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
    }
}

// Placeholders are filled in number order; each replacement resumes behind the text
// it inserted, so "%2%" inside the first argument is filled too, but "%1%" is not.
wxString FR::Message(int index, const wxString& a1, const wxString& a2, const wxString& a3,
                     const wxString& a4) const {
    wxString text = m_messages[index];
    text.Replace(wxS("%1%"), a1);
    text.Replace(wxS("%2%"), a2);
    text.Replace(wxS("%3%"), a3);
    text.Replace(wxS("%4%"), a4);
    return text;
}
