// Why a download failed, as the failure list says it, in both languages.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/fr_access.h"
#include "tests/support/gui_test.h"
#include "watch/search_pass.h"

namespace {

using Reason = DownloadFailure::Reason;

struct Case {
    DownloadFailure failure;
    const char* german;  // the reason line, UTF-8
    const char* english;
};

}  // namespace

class FailureTextTest : public GuiTest {};

TEST_F(FailureTextTest, EachReasonHasItsLineBelowTheFailureLine) {
    const Case cases[] = {
        {{Reason::badAddress, 0, {}},
         "Grund: Diese Adresse kann nicht abgerufen werden (Leerzeichen, Nullbyte oder "
         "unbekannte Form).",
         "Reason: this address cannot be requested (a blank, a zero byte or an unknown form)."},
        {{Reason::hostNotFound, 0, {}},
         "Grund: Der Server wurde nicht gefunden.",
         "Reason: the server was not found."},
        {{Reason::refused, 0, {}},
         "Grund: Der Server hat die Verbindung abgelehnt oder ist nicht erreichbar.",
         "Reason: the server refused the connection or cannot be reached."},
        {{Reason::timedOut, 0, {}},
         "Grund: Keine vollständige Antwort innerhalb von 5 Sekunden.",
         "Reason: no complete answer within 5 seconds."},
        {{Reason::serverError, 502, {}},
         "Grund: Fehler auf dem Server (HTTP-Status 502).",
         "Reason: error on the server (HTTP status 502)."},
        {{Reason::serverError, 503, {}},
         "Grund: Fehler auf dem Server (HTTP-Status 503).",
         "Reason: error on the server (HTTP status 503)."},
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
        {{Reason::noReadableText, 0, {}},
         "Grund: Die Seite enthält keinen lesbaren Text. Sie ist ein Bild, ein PDF, ein Archiv "
         "oder eine andere Datei, oder ihr Text ist in einer Form, die Varnwatch nicht lesen kann.",
         "Reason: the page holds no readable text. It is an image, a PDF, an archive or another "
         "kind of file, or its text is in a form Varnwatch cannot read."},
        {{Reason::other, 0, "SSL certificate problem"},
         "Grund: Übertragungsfehler (SSL certificate problem).",
         "Reason: transfer error (SSL certificate problem)."},
    };
    std::unique_ptr<FR> frame(new FR);
    for (const Case& c : cases) {
        EXPECT_EQ(
            frame->DescribeFailure({"http://a/", c.failure}).utf8_string(),
            std::string("http://a/\nFehler! Besteht eine Internetverbindung?\n") + c.german + "\n");
    }
    FRAccess::Language(*frame) = 1;
    frame->SetLanguageTexts();
    for (const Case& c : cases) {
        EXPECT_EQ(
            frame->DescribeFailure({"http://a/", c.failure}).utf8_string(),
            std::string("http://a/\nError! Is there a Internetconnection?\n") + c.english + "\n");
    }
}

TEST_F(FailureTextTest, TheListSaysHowManyFailedAndLeavesALineBetweenSites) {
    const FailedSite refused{"http://a/", {Reason::refused, 0, {}}};
    const FailedSite busy{"http://b/", {Reason::serverError, 503, {}}};
    const FailedSite slow{"http://c/", {Reason::timedOut, 0, {}}};
    std::unique_ptr<FR> frame(new FR);
    const std::string line = "\nFehler! Besteht eine Internetverbindung?\n";
    EXPECT_EQ(frame->DescribeFailures({}).utf8_string(), "");
    EXPECT_EQ(frame->DescribeFailures({refused}).utf8_string(),
              "1 Website konnte nicht abgerufen werden:\n\nhttp://a/" + line +
                  "Grund: Der Server hat die Verbindung abgelehnt oder ist nicht erreichbar.\n");
    // Each site's lines as DescribeFailure gives them, in the order given.
    EXPECT_EQ(frame->DescribeFailures({busy, slow, refused}).utf8_string(),
              "3 Websites konnten nicht abgerufen werden:\n\n" +
                  frame->DescribeFailure(busy).utf8_string() + "\n" +
                  frame->DescribeFailure(slow).utf8_string() + "\n" +
                  frame->DescribeFailure(refused).utf8_string());

    FRAccess::Language(*frame) = 1;
    frame->SetLanguageTexts();
    EXPECT_TRUE(
        frame->DescribeFailures({refused}).StartsWith("1 website could not be fetched:\n\n"));
    EXPECT_TRUE(
        frame->DescribeFailures({busy, slow}).StartsWith("2 websites could not be fetched:\n\n"));
}
