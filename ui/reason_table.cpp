#include "ui/reason_table.h"

namespace {

struct ReasonRow {
    ReasonLine name;
    const wxChar* german;
    const wxChar* english;
};

// Every reason once, in the order of ReasonLine, German before English.
constexpr ReasonRow kReasonRows[] = {
    {ReasonLine::badAddress,
     wxS("Grund: Diese Adresse kann nicht abgerufen werden, weil sie keine gültige Form hat (etwa "
         "ohne Servernamen oder mit einer ungültigen Portnummer)."),
     wxS("Reason: this address cannot be requested, because it has no valid form (no server "
         "name, for instance, or a port number that is not valid).")},
    {ReasonLine::blankAtStart,
     wxS("Grund: Die Adresse beginnt mit einem Leerzeichen, das nicht zu ihr gehört. Löschen Sie "
         "den Eintrag und fügen Sie die Adresse neu hinzu."),
     wxS("Reason: the address begins with a blank that is not part of it. Delete the entry and "
         "add the address again.")},
    {ReasonLine::blankAtEnd,
     wxS("Grund: Die Adresse endet mit einem Leerzeichen, das nicht zu ihr gehört. Löschen Sie den "
         "Eintrag und fügen Sie die Adresse neu hinzu."),
     wxS("Reason: the address ends with a blank that is not part of it. Delete the entry and add "
         "the address again.")},
    {ReasonLine::blankInside,
     wxS("Grund: In der Adresse steht ein Leerzeichen; Adressen enthalten keine Leerzeichen (in "
         "einem Pfad wird es als %20 geschrieben)."),
     wxS("Reason: there is a blank in the address; addresses hold no blanks (in a path it is "
         "written as %20).")},
    {ReasonLine::zeroByte,
     wxS("Grund: Die Adresse enthält ein Nullbyte, ein unsichtbares Zeichen, das in keiner Adresse "
         "stehen kann."),
     wxS("Reason: the address holds a zero byte, an invisible character that no address can "
         "hold.")},
    {ReasonLine::controlCharacter,
     wxS("Grund: Die Adresse enthält ein unsichtbares Steuerzeichen (Byte %1%), das in keiner "
         "Adresse stehen kann."),
     wxS("Reason: the address holds an invisible control character (byte %1%) that no address "
         "can hold.")},
    {ReasonLine::unknownScheme,
     wxS("Grund: Die Adressart „%1%“ ist unbekannt; Webseiten beginnen mit http:// oder "
         "https://."),
     wxS("Reason: the kind of address “%1%” is unknown; web pages begin with http:// or "
         "https://.")},
    {ReasonLine::hostNotUtf8,
     wxS("Grund: Der Servername der Adresse ist nicht in UTF-8 geschrieben (etwa aus einer alten "
         "Liste in Latin-1). Löschen Sie den Eintrag und geben Sie die Adresse neu ein."),
     wxS("Reason: the server name of the address is not written in UTF-8 (from an old list in "
         "Latin-1, perhaps). Delete the entry and type the address in again.")},
    {ReasonLine::hostNameInvalid,
     wxS("Grund: Der Servername der Adresse enthält Zeichen, die in Servernamen nicht erlaubt "
         "sind."),
     wxS("Reason: the server name of the address holds characters that server names may not "
         "hold.")},
    {ReasonLine::hostNotFound, wxS("Grund: Der Server wurde nicht gefunden."),
     wxS("Reason: the server was not found.")},
    {ReasonLine::refused,
     wxS("Grund: Der Server hat die Verbindung abgelehnt oder ist nicht erreichbar."),
     wxS("Reason: the server refused the connection or cannot be reached.")},
    {ReasonLine::proxyNotFound,
     wxS("Grund: Der Proxy wurde nicht gefunden; sein Name ist unbekannt (eingestellt in "
         "http_proxy, https_proxy oder all_proxy)."),
     wxS("Reason: the proxy was not found; its name is unknown (set in http_proxy, https_proxy "
         "or all_proxy).")},
    {ReasonLine::proxyRefused,
     wxS("Grund: Der Proxy hat die Verbindung abgelehnt oder ist nicht erreichbar (eingestellt in "
         "http_proxy, https_proxy oder all_proxy)."),
     wxS("Reason: the proxy refused the connection or cannot be reached (set in http_proxy, "
         "https_proxy or all_proxy).")},
    {ReasonLine::proxyLogin,
     wxS("Grund: Der Proxy verlangt eine Anmeldung (407); Name und Passwort für ihn fehlen oder "
         "wurden abgelehnt."),
     wxS("Reason: the proxy asks for a login (407); a name and password for it are missing or "
         "were refused.")},
    {ReasonLine::proxyTurnedDown,
     wxS("Grund: Der Proxy hat die Verbindung zum Server abgewiesen (HTTP-Status %1%)."),
     wxS("Reason: the proxy turned down the connection to the server (HTTP status %1%).")},
    {ReasonLine::timedOut, wxS("Grund: Keine vollständige Antwort innerhalb von %1% Sekunden."),
     wxS("Reason: no complete answer within %1% seconds.")},
    {ReasonLine::certificateExpired,
     wxS("Grund: Das Zertifikat des Servers ist abgelaufen; eine sichere Verbindung ist damit "
         "nicht möglich."),
     wxS("Reason: the server's certificate has expired; a secure connection is not possible with "
         "it.")},
    {ReasonLine::certificateNotYetValid,
     wxS("Grund: Das Zertifikat des Servers ist noch nicht gültig (oder die Uhr dieses Rechners "
         "geht falsch)."),
     wxS("Reason: the server's certificate is not valid yet (or this computer's clock is "
         "wrong).")},
    {ReasonLine::certificateOtherName,
     wxS("Grund: Das Zertifikat des Servers ist für einen anderen Namen ausgestellt; der Server "
         "ist womöglich nicht der, für den er sich ausgibt."),
     wxS("Reason: the server's certificate was issued for another name; the server may not be "
         "the one it claims to be.")},
    {ReasonLine::certificateUnknownIssuer,
     wxS("Grund: Das Zertifikat des Servers stammt von einer Stelle, der dieser Rechner nicht "
         "vertraut."),
     wxS("Reason: the server's certificate comes from an authority this computer does not "
         "trust.")},
    {ReasonLine::certificateSelfSigned,
     wxS("Grund: Das Zertifikat des Servers hat der Server selbst ausgestellt (selbstsigniert); "
         "dieser Rechner vertraut ihm nicht."),
     wxS("Reason: the server's certificate was issued by the server itself (self-signed); this "
         "computer does not trust it.")},
    {ReasonLine::certificateRevoked, wxS("Grund: Das Zertifikat des Servers wurde widerrufen."),
     wxS("Reason: the server's certificate has been revoked.")},
    {ReasonLine::certificateRejected,
     wxS("Grund: Das Zertifikat des Servers wurde nicht anerkannt (Prüfergebnis %1% von "
         "OpenSSL)."),
     wxS("Reason: the server's certificate was not accepted (OpenSSL verify result %1%).")},
    {ReasonLine::tlsFailed,
     wxS("Grund: Die sichere Verbindung (TLS) mit dem Server kam nicht zustande."),
     wxS("Reason: the secure connection (TLS) with the server could not be set up.")},
    {ReasonLine::noTrustedCertificates,
     wxS("Grund: Die Liste der vertrauenswürdigen Zertifizierungsstellen dieses Rechners kann "
         "nicht gelesen werden (Paket ca-certificates)."),
     wxS("Reason: this computer's list of trusted certificate authorities cannot be read "
         "(package ca-certificates).")},
    {ReasonLine::serverError, wxS("Grund: Fehler auf dem Server (HTTP-Status %1%)."),
     wxS("Reason: error on the server (HTTP status %1%).")},
    {ReasonLine::notFound, wxS("Grund: Die Seite wurde nicht gefunden (404)."),
     wxS("Reason: the page was not found (404).")},
    {ReasonLine::forbidden, wxS("Grund: Zugriff verweigert (403)."),
     wxS("Reason: access denied (403).")},
    {ReasonLine::loginNeeded,
     wxS("Grund: Der Server verlangt eine Anmeldung (401). Name und Passwort können in der Adresse "
         "vor dem Servernamen stehen, etwa https://name:passwort@server/…; stehen sie schon dort, "
         "wurden sie abgelehnt."),
     wxS("Reason: the server asks for a login (401). A name and password can stand in the "
         "address before the server name, as in https://name:password@server/…; if they are "
         "there already, they were refused.")},
    {ReasonLine::tooManyRequests, wxS("Grund: Der Server meldet zu viele Anfragen (429)."),
     wxS("Reason: the server reports too many requests (429).")},
    {ReasonLine::turnedDown, wxS("Grund: Der Server hat die Anfrage abgewiesen (HTTP-Status %1%)."),
     wxS("Reason: the server turned the request down (HTTP status %1%).")},
    {ReasonLine::tooLarge, wxS("Grund: Die Seite ist größer als %1% MB."),
     wxS("Reason: the page is larger than %1% MB.")},
    {ReasonLine::tooManyRedirects, wxS("Grund: Zu viele Weiterleitungen (mehr als %1%)."),
     wxS("Reason: too many redirects (more than %1%).")},
    {ReasonLine::redirectNotWeb,
     wxS("Grund: Weiterleitung auf eine Adresse, die nicht mit http oder https beginnt."),
     wxS("Reason: a redirect to an address that is not http or https.")},
    {ReasonLine::badRedirect,
     wxS("Grund: Der Server leitet auf eine Adresse weiter, die nicht abgerufen werden kann."),
     wxS("Reason: the server redirects to an address that cannot be requested.")},
    {ReasonLine::connectionLost,
     wxS("Grund: Die Verbindung zum Server brach ab, bevor seine Antwort vollständig war."),
     wxS("Reason: the connection to the server broke off before its answer was complete.")},
    {ReasonLine::unreadableAnswer,
     wxS("Grund: Die Antwort des Servers war fehlerhaft und konnte nicht gelesen werden."),
     wxS("Reason: the server's answer was faulty and could not be read.")},
    {ReasonLine::strayNotModified,
     wxS("Grund: Der Server meldet „nicht geändert“ (HTTP-Status 304), ohne dass danach gefragt "
         "wurde, und schickt keine Seite."),
     wxS("Reason: the server answers “not modified” (HTTP status 304) without being asked, and "
         "sends no page.")},
    {ReasonLine::noReadableText,
     wxS("Grund: Die Seite enthält keinen lesbaren Text. Sie ist ein Bild, ein PDF, ein Archiv "
         "oder eine andere Datei, oder ihr Text ist in einer Form, die Varnwatch nicht lesen "
         "kann."),
     wxS("Reason: the page holds no readable text. It is an image, a PDF, an archive or another "
         "kind of file, or its text is in a form Varnwatch cannot read.")},
    {ReasonLine::notStored,
     wxS("Grund: Die Seite konnte nicht mit ihren gespeicherten Einträgen verglichen oder nicht "
         "gespeichert werden (zu wenig Arbeitsspeicher oder ein Fehler beim Lesen oder Schreiben "
         "einer Datei). Ihre gespeicherten Einträge bleiben, wie sie waren."),
     wxS("Reason: the page could not be compared with its stored items or could not be stored "
         "(too little memory, or a file that could not be read or written). Its stored items "
         "stay as they were.")},
    {ReasonLine::transfer,
     wxS("Grund: Übertragungsfehler (Fehlernummer %1% der Bibliothek libcurl)."),
     wxS("Reason: transfer error (error number %1% of the libcurl library).")},
};

constexpr bool OneRowPerLineInOrder() {
    if (std::size(kReasonRows) != kReasonLines) return false;
    for (size_t i = 0; i < std::size(kReasonRows); ++i) {
        if (static_cast<size_t>(kReasonRows[i].name) != i) return false;
    }
    return true;
}
static_assert(OneRowPerLineInOrder(), "one row per reason line, in the order of ReasonLine");

}  // namespace

void FillReasonTable(ReasonTable& reasons, int language) {
    if (language != 0 && language != 1) return;
    for (const ReasonRow& row : kReasonRows) {
        reasons[static_cast<size_t>(row.name)] = language == 0 ? row.german : row.english;
    }
}
