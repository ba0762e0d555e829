// The form in which a listed address is asked for, and why one cannot be.
#include "net/request_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Reason = DownloadFailure::Reason;
using namespace std::string_literals;

struct AddressCase {
    const char* name;
    std::string address;
    std::variant<std::string, DownloadFailure> expected;
};

DownloadFailure Failure(Reason reason, long status = 0, std::string detail = {}) {
    return DownloadFailure{reason, status, std::move(detail)};
}

// One line per result, so that a failing case shows both sides readably.
std::string Describe(const std::variant<std::string, DownloadFailure>& form) {
    if (const auto* request = std::get_if<std::string>(&form)) return "asks for " + *request;
    const DownloadFailure& failure = std::get<DownloadFailure>(form);
    return "fails, reason " + std::to_string(static_cast<int>(failure.reason)) + " " +
           std::to_string(failure.status) + " '" + failure.detail + "'";
}

}  // namespace

TEST(RequestFormOf, AsksForTheAddressAsListedWithItsHostNameInASCII) {
    const AddressCase cases[] = {
        {"plain", "http://a.test/page?q=1#top", "http://a.test/page?q=1#top"s},
        {"no scheme", "a.test/page", "a.test/page"s},
        {"bytes above 127 in the path stay", "http://a.test/s\xC3\xBC\xDF",
         "http://a.test/s\xC3\xBC\xDF"s},
        {"letters case as listed", "HTTP://A.Test/X", "HTTP://A.Test/X"s},
        {"an address in brackets", "http://[::1]:8080/", "http://[::1]:8080/"s},
        {"a file, which has no host",
         "file:///tmp/s\xC3\xBC"
         "d.html",
         "file:///tmp/s\xC3\xBC"
         "d.html"s},
        {"umlaut host",
         "http://b\xC3\xBC"
         "cher.test:8080/page.html",
         "http://xn--bcher-kva.test:8080/page.html"s},
        {"capitals are lowered by the name rules",
         "http://B\xC3\x9C"
         "CHER.test/",
         "http://xn--bcher-kva.test/"s},
        {"sharp s kept, as today's rules keep it",
         "https://stra\xC3\x9F"
         "e.test/",
         "https://xn--strae-oqa.test/"s},
        {"path, query and login stay as they are",
         "http://name:pw@b\xC3\xBC"
         "cher.test/p\xC3\xA4ge?q=\xC3\xBC",
         "http://name:pw@xn--bcher-kva.test/p\xC3\xA4ge?q=\xC3\xBC"s},
        {"no scheme with an umlaut host",
         "b\xC3\xBC"
         "cher.test/x",
         "http://xn--bcher-kva.test/x"s},
        {"an escaped umlaut host",
         "http://b%C3%BC"
         "cher.test/",
         "http://xn--bcher-kva.test/"s},
        {"a symbol by the older rules", "http://\xE2\x98\x83.test/", "http://xn--n3h.test/"s},
        {"the ASCII form itself", "http://xn--bcher-kva.test/", "http://xn--bcher-kva.test/"s},

        {"blank at the end", "http://a.test/page ", Failure(Reason::blankAtEnd)},
        {"tab at the end", "http://a.test/page\t", Failure(Reason::blankAtEnd)},
        {"blank at the start", " http://a.test/page", Failure(Reason::blankAtStart)},
        {"blanks at both ends", " http://a.test/page ", Failure(Reason::blankAtStart)},
        {"blank inside", "http://a.test/one two", Failure(Reason::blankInside)},
        {"blank in the host", "http://a .test/", Failure(Reason::blankInside)},
        {"zero byte", "http://a.test/\0x"s, Failure(Reason::zeroByte)},
        {"control byte", "http://a.test/\x1B[1m", Failure(Reason::controlCharacter, 0x1B)},
        {"delete byte", "http://a.test/\x7F", Failure(Reason::controlCharacter, 0x7F)},
        {"unknown scheme", "htp://a.test/", Failure(Reason::unknownScheme, 0, "htp")},
        {"unknown scheme in capitals", "Nosuch://a.test/",
         Failure(Reason::unknownScheme, 0, "nosuch")},
        {"Latin-1 host",
         "http://b\xFC"
         "cher.test/",
         Failure(Reason::hostNotUtf8)},
        {"host with a hyphen where names may not have one", "http://-\xC3\xA4.test/",
         Failure(Reason::hostNameInvalid)},
        {"empty", "", Failure(Reason::badAddress)},
        {"no host", "http://", Failure(Reason::badAddress)},
        {"open bracket", "http://[::1/", Failure(Reason::badAddress)},
        {"port out of range", "http://a.test:99999/", Failure(Reason::badAddress)},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(Describe(RequestFormOf(c.address)), Describe(c.expected)) << c.name;
    }
}
