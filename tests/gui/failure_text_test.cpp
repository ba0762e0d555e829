// Why a download failed, as the failure list says it, in both languages.
#include <gtest/gtest.h>

#include "ui/reason_table.h"
#include "ui/texts.h"
#include "watch/alerts.h"

namespace {

using Reason = DownloadFailure::Reason;

struct Case {
    DownloadFailure failure;
    const char* german;  // the reason line, UTF-8
    const char* english;
};

}  // namespace

TEST(FailureTextTest, EveryReasonLineHasAGermanAndAnEnglishTextWithTheSamePlaceholder) {
    ReasonTable german;
    ReasonTable english;
    FillReasonTable(german, 0);
    FillReasonTable(english, 1);
    for (size_t i = 0; i < kReasonLines; ++i) {
        EXPECT_TRUE(german[i].StartsWith("Grund: ")) << "reason " << i;
        EXPECT_TRUE(english[i].StartsWith("Reason: ")) << "reason " << i;
        // A translation without the placeholder would leave out the status or word.
        EXPECT_EQ(german[i].Contains("%1%"), english[i].Contains("%1%")) << "reason " << i;
        for (const wxString& text : {german[i], english[i]}) {
            // "Ã" begins an umlaut whose UTF-8 bytes were read one by one.
            EXPECT_EQ(text.find(wxUniChar(0xC3)), wxString::npos) << "reason " << i;
            EXPECT_FALSE(text.Contains("%2%")) << "reason " << i;
        }
    }
    // Other languages get no reasons, as they get no messages beyond the program's name.
    ReasonTable other;
    FillReasonTable(other, 7);
    for (const wxString& text : other) EXPECT_TRUE(text.empty());
}

TEST(FailureTextTest, EachReasonHasItsLineBelowTheFailureLine) {
    const Case cases[] = {
        {{Reason::badAddress, 0, {}},
         "Grund: Diese Adresse kann nicht abgerufen werden, weil sie keine gültige Form hat (etwa "
         "ohne Servernamen oder mit einer ungültigen Portnummer).",
         "Reason: this address cannot be requested, because it has no valid form (no server "
         "name, for instance, or a port number that is not valid)."},
        {{Reason::blankAtStart, 0, {}},
         "Grund: Die Adresse beginnt mit einem Leerzeichen, das nicht zu ihr gehört. Löschen Sie "
         "den Eintrag und fügen Sie die Adresse neu hinzu.",
         "Reason: the address begins with a blank that is not part of it. Delete the entry and "
         "add the address again."},
        {{Reason::blankAtEnd, 0, {}},
         "Grund: Die Adresse endet mit einem Leerzeichen, das nicht zu ihr gehört. Löschen Sie den "
         "Eintrag und fügen Sie die Adresse neu hinzu.",
         "Reason: the address ends with a blank that is not part of it. Delete the entry and add "
         "the address again."},
        {{Reason::blankInside, 0, {}},
         "Grund: In der Adresse steht ein Leerzeichen; Adressen enthalten keine Leerzeichen (in "
         "einem Pfad wird es als %20 geschrieben).",
         "Reason: there is a blank in the address; addresses hold no blanks (in a path it is "
         "written as %20)."},
        {{Reason::zeroByte, 0, {}},
         "Grund: Die Adresse enthält ein Nullbyte, ein unsichtbares Zeichen, das in keiner Adresse "
         "stehen kann.",
         "Reason: the address holds a zero byte, an invisible character that no address can "
         "hold."},
        {{Reason::controlCharacter, 0x1B, {}},
         "Grund: Die Adresse enthält ein unsichtbares Steuerzeichen (Byte 0x1B), das in keiner "
         "Adresse stehen kann.",
         "Reason: the address holds an invisible control character (byte 0x1B) that no address "
         "can hold."},
        {{Reason::unknownScheme, 0, "htp"},
         "Grund: Die Adressart „htp“ ist unbekannt; Webseiten beginnen mit http:// oder https://.",
         "Reason: the kind of address “htp” is unknown; web pages begin with http:// or "
         "https://."},
        {{Reason::hostNotUtf8, 0, {}},
         "Grund: Der Servername der Adresse ist nicht in UTF-8 geschrieben (etwa aus einer alten "
         "Liste in Latin-1). Löschen Sie den Eintrag und geben Sie die Adresse neu ein.",
         "Reason: the server name of the address is not written in UTF-8 (from an old list in "
         "Latin-1, perhaps). Delete the entry and type the address in again."},
        {{Reason::hostNameInvalid, 0, {}},
         "Grund: Der Servername der Adresse enthält Zeichen, die in Servernamen nicht erlaubt "
         "sind.",
         "Reason: the server name of the address holds characters that server names may not "
         "hold."},
        {{Reason::hostNotFound, 0, {}},
         "Grund: Der Server wurde nicht gefunden.",
         "Reason: the server was not found."},
        {{Reason::refused, 0, {}},
         "Grund: Der Server hat die Verbindung abgelehnt oder ist nicht erreichbar.",
         "Reason: the server refused the connection or cannot be reached."},
        {{Reason::proxyNotFound, 0, {}},
         "Grund: Der Proxy wurde nicht gefunden; sein Name ist unbekannt (eingestellt in "
         "http_proxy, https_proxy oder all_proxy).",
         "Reason: the proxy was not found; its name is unknown (set in http_proxy, https_proxy "
         "or all_proxy)."},
        {{Reason::proxyRefused, 0, {}},
         "Grund: Der Proxy hat die Verbindung abgelehnt oder ist nicht erreichbar (eingestellt in "
         "http_proxy, https_proxy oder all_proxy).",
         "Reason: the proxy refused the connection or cannot be reached (set in http_proxy, "
         "https_proxy or all_proxy)."},
        {{Reason::proxyLogin, 0, {}},
         "Grund: Der Proxy verlangt eine Anmeldung (407); Name und Passwort für ihn fehlen oder "
         "wurden abgelehnt.",
         "Reason: the proxy asks for a login (407); a name and password for it are missing or "
         "were refused."},
        {{Reason::proxyTurnedDown, 403, {}},
         "Grund: Der Proxy hat die Verbindung zum Server abgewiesen (HTTP-Status 403).",
         "Reason: the proxy turned down the connection to the server (HTTP status 403)."},
        {{Reason::timedOut, 0, {}},
         "Grund: Keine vollständige Antwort innerhalb von 5 Sekunden.",
         "Reason: no complete answer within 5 seconds."},
        {{Reason::certificateExpired, 0, {}},
         "Grund: Das Zertifikat des Servers ist abgelaufen; eine sichere Verbindung ist damit "
         "nicht möglich.",
         "Reason: the server's certificate has expired; a secure connection is not possible with "
         "it."},
        {{Reason::certificateNotYetValid, 0, {}},
         "Grund: Das Zertifikat des Servers ist noch nicht gültig (oder die Uhr dieses Rechners "
         "geht falsch).",
         "Reason: the server's certificate is not valid yet (or this computer's clock is "
         "wrong)."},
        {{Reason::certificateOtherName, 0, {}},
         "Grund: Das Zertifikat des Servers ist für einen anderen Namen ausgestellt; der Server "
         "ist womöglich nicht der, für den er sich ausgibt.",
         "Reason: the server's certificate was issued for another name; the server may not be "
         "the one it claims to be."},
        {{Reason::certificateUnknownIssuer, 0, {}},
         "Grund: Das Zertifikat des Servers stammt von einer Stelle, der dieser Rechner nicht "
         "vertraut.",
         "Reason: the server's certificate comes from an authority this computer does not "
         "trust."},
        {{Reason::certificateSelfSigned, 0, {}},
         "Grund: Das Zertifikat des Servers hat der Server selbst ausgestellt (selbstsigniert); "
         "dieser Rechner vertraut ihm nicht.",
         "Reason: the server's certificate was issued by the server itself (self-signed); this "
         "computer does not trust it."},
        {{Reason::certificateRevoked, 0, {}},
         "Grund: Das Zertifikat des Servers wurde widerrufen.",
         "Reason: the server's certificate has been revoked."},
        {{Reason::certificateRejected, 26, {}},
         "Grund: Das Zertifikat des Servers wurde nicht anerkannt (Prüfergebnis 26 von OpenSSL).",
         "Reason: the server's certificate was not accepted (OpenSSL verify result 26)."},
        {{Reason::tlsFailed, 0, {}},
         "Grund: Die sichere Verbindung (TLS) mit dem Server kam nicht zustande.",
         "Reason: the secure connection (TLS) with the server could not be set up."},
        {{Reason::noTrustedCertificates, 0, {}},
         "Grund: Die Liste der vertrauenswürdigen Zertifizierungsstellen dieses Rechners kann "
         "nicht gelesen werden (Paket ca-certificates).",
         "Reason: this computer's list of trusted certificate authorities cannot be read "
         "(package ca-certificates)."},
        {{Reason::serverError, 502, {}},
         "Grund: Fehler auf dem Server (HTTP-Status 502).",
         "Reason: error on the server (HTTP status 502)."},
        {{Reason::serverError, 503, {}},
         "Grund: Fehler auf dem Server (HTTP-Status 503).",
         "Reason: error on the server (HTTP status 503)."},
        {{Reason::clientError, 401, {}},
         "Grund: Der Server verlangt eine Anmeldung (401). Name und Passwort können in der Adresse "
         "vor dem Servernamen stehen, etwa https://name:passwort@server/…; stehen sie schon dort, "
         "wurden sie abgelehnt.",
         "Reason: the server asks for a login (401). A name and password can stand in the "
         "address before the server name, as in https://name:password@server/…; if they are "
         "there already, they were refused."},
        {{Reason::clientError, 404, {}},
         "Grund: Die Seite wurde nicht gefunden (404).",
         "Reason: the page was not found (404)."},
        {{Reason::clientError, 403, {}},
         "Grund: Zugriff verweigert (403).",
         "Reason: access denied (403)."},
        {{Reason::clientError, 429, {}},
         "Grund: Der Server meldet zu viele Anfragen (429).",
         "Reason: the server reports too many requests (429)."},
        {{Reason::clientError, 451, {}},
         "Grund: Der Server hat die Anfrage abgewiesen (HTTP-Status 451).",
         "Reason: the server turned the request down (HTTP status 451)."},
        {{Reason::tooLarge, 0, {}},
         "Grund: Die Seite ist größer als 64 MB.",
         "Reason: the page is larger than 64 MB."},
        {{Reason::tooManyRedirects, 0, {}},
         "Grund: Zu viele Weiterleitungen (mehr als 20).",
         "Reason: too many redirects (more than 20)."},
        {{Reason::redirectNotWeb, 0, {}},
         "Grund: Weiterleitung auf eine Adresse, die nicht mit http oder https beginnt.",
         "Reason: a redirect to an address that is not http or https."},
        {{Reason::badRedirect, 0, {}},
         "Grund: Der Server leitet auf eine Adresse weiter, die nicht abgerufen werden kann.",
         "Reason: the server redirects to an address that cannot be requested."},
        {{Reason::connectionLost, 0, {}},
         "Grund: Die Verbindung zum Server brach ab, bevor seine Antwort vollständig war.",
         "Reason: the connection to the server broke off before its answer was complete."},
        {{Reason::unreadableAnswer, 0, {}},
         "Grund: Die Antwort des Servers war fehlerhaft und konnte nicht gelesen werden.",
         "Reason: the server's answer was faulty and could not be read."},
        {{Reason::strayNotModified, 0, {}},
         "Grund: Der Server meldet „nicht geändert“ (HTTP-Status 304), ohne dass danach gefragt "
         "wurde, und schickt keine Seite.",
         "Reason: the server answers “not modified” (HTTP status 304) without being asked, and "
         "sends no page."},
        {{Reason::noReadableText, 0, {}},
         "Grund: Die Seite enthält keinen lesbaren Text. Sie ist ein Bild, ein PDF, ein Archiv "
         "oder eine andere Datei, oder ihr Text ist in einer Form, die Varnwatch nicht lesen kann.",
         "Reason: the page holds no readable text. It is an image, a PDF, an archive or another "
         "kind of file, or its text is in a form Varnwatch cannot read."},
        {{Reason::notStored, 0, {}},
         "Grund: Die Seite konnte nicht mit ihren gespeicherten Einträgen verglichen oder nicht "
         "gespeichert werden (zu wenig Arbeitsspeicher oder ein Fehler beim Lesen oder Schreiben "
         "einer Datei). Ihre gespeicherten Einträge bleiben, wie sie waren.",
         "Reason: the page could not be compared with its stored items or could not be stored "
         "(too little memory, or a file that could not be read or written). Its stored items "
         "stay as they were."},
        {{Reason::other, 56, {}},
         "Grund: Übertragungsfehler (Fehlernummer 56 der Bibliothek libcurl).",
         "Reason: transfer error (error number 56 of the libcurl library)."},
    };
    const Texts german(0);
    for (const Case& c : cases) {
        EXPECT_EQ(
            german.DescribeFailure({"http://a/", c.failure}).utf8_string(),
            std::string("http://a/\nFehler! Besteht eine Internetverbindung?\n") + c.german + "\n");
    }
    const Texts english(1);
    for (const Case& c : cases) {
        EXPECT_EQ(
            english.DescribeFailure({"http://a/", c.failure}).utf8_string(),
            std::string("http://a/\nError! Is there a Internetconnection?\n") + c.english + "\n");
    }
}

TEST(FailureTextTest, TheListSaysHowManyFailedAndLeavesALineBetweenSites) {
    const FailedSite refused{"http://a/", {Reason::refused, 0, {}}};
    const FailedSite busy{"http://b/", {Reason::serverError, 503, {}}};
    const FailedSite slow{"http://c/", {Reason::timedOut, 0, {}}};
    const Texts texts(0);
    const std::string line = "\nFehler! Besteht eine Internetverbindung?\n";
    EXPECT_EQ(texts.DescribeFailures({}).utf8_string(), "");
    EXPECT_EQ(texts.DescribeFailures({refused}).utf8_string(),
              "1 Website konnte nicht abgerufen werden:\n\nhttp://a/" + line +
                  "Grund: Der Server hat die Verbindung abgelehnt oder ist nicht erreichbar.\n");
    // Each site's lines as DescribeFailure gives them, in the order given.
    EXPECT_EQ(texts.DescribeFailures({busy, slow, refused}).utf8_string(),
              "3 Websites konnten nicht abgerufen werden:\n\n" +
                  texts.DescribeFailure(busy).utf8_string() + "\n" +
                  texts.DescribeFailure(slow).utf8_string() + "\n" +
                  texts.DescribeFailure(refused).utf8_string());

    const Texts english(1);
    EXPECT_TRUE(
        english.DescribeFailures({refused}).StartsWith("1 website could not be fetched:\n\n"));
    EXPECT_TRUE(
        english.DescribeFailures({busy, slow}).StartsWith("2 websites could not be fetched:\n\n"));
}
