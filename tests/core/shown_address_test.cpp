// The password of an address, hidden where the address is shown and gone where it names
// something, as libcurl would read it.
#include "watch/shown_address.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHidden = "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2";  // •••

struct ShownCase {
    std::string address;
    std::string shown;    // with the password hidden
    std::string without;  // with the password left out
};

const ShownCase kShownCases[] = {
    {"http://anna:geheim@host/secret.html", "http://anna:" + kHidden + "@host/secret.html",
     "http://anna@host/secret.html"},
    {"HTTPS://Anna:Geheim@Host:8443/a?b#c", "HTTPS://Anna:" + kHidden + "@Host:8443/a?b#c",
     "HTTPS://Anna@Host:8443/a?b#c"},
    {"anna:geheim@host/x", "anna:" + kHidden + "@host/x", "anna@host/x"},
    {"//anna:geheim@host/x", "//anna:" + kHidden + "@host/x", "//anna@host/x"},
    {"http://anna:ge:heim@host", "http://anna:" + kHidden + "@host", "http://anna@host"},
    {"http://anna:ge@heim@host/", "http://anna:" + kHidden + "@host/", "http://anna@host/"},
    {"http://anna:@host/", "http://anna:" + kHidden + "@host/", "http://anna@host/"},
    {"http://anna:geheim@[::1]:8080/", "http://anna:" + kHidden + "@[::1]:8080/",
     "http://anna@[::1]:8080/"},
    {"http://anna:geheim@host?q=a:b@c", "http://anna:" + kHidden + "@host?q=a:b@c",
     "http://anna@host?q=a:b@c"},
    // libcurl ends the server's part at '/', '?' or '#' only.
    {"http://host\\a:b@c/", "http://host\\a:" + kHidden + "@c/", "http://host\\a@c/"},
    // No password: the address as it is.
    {"http://anna@host/x", "http://anna@host/x", "http://anna@host/x"},
    {"http://host/path/a:b@c", "http://host/path/a:b@c", "http://host/path/a:b@c"},
    {"http://host/?login=a:b@c", "http://host/?login=a:b@c", "http://host/?login=a:b@c"},
    {"http://host#a:b@c", "http://host#a:b@c", "http://host#a:b@c"},
    {"host:8080/a:b@c", "host:8080/a:b@c", "host:8080/a:b@c"},
    {"http://host:8080/", "http://host:8080/", "http://host:8080/"},
    {"http://[::1]:8080/x", "http://[::1]:8080/x", "http://[::1]:8080/x"},
    {"news/jobs/today", "news/jobs/today", "news/jobs/today"},
    {"", "", ""},
};

}  // namespace

TEST(ShownAddress, HidesThePasswordOfTheServersPartOnly) {
    for (const ShownCase& c : kShownCases) {
        EXPECT_EQ(ShownAddress(c.address), c.shown) << c.address;
        EXPECT_EQ(AddressWithoutPassword(c.address), c.without) << c.address;
        // Showing a shown address again changes nothing, so a recorded one can be shown.
        EXPECT_EQ(ShownAddress(c.shown), c.shown) << c.address;
        EXPECT_EQ(AddressWithoutPassword(c.shown), c.without) << c.address;
    }
}

TEST(ShownAddress, NoPasswordLibcurlWouldSendIsLeftToSee) {
    int withPassword = 0;
    for (const ShownCase& c : kShownCases) {
        CURLU* url = curl_url();
        ASSERT_NE(url, nullptr);
        char* password = nullptr;
        if (curl_url_set(url, CURLUPART_URL, c.address.c_str(),
                         CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
            curl_url_get(url, CURLUPART_PASSWORD, &password, 0) == CURLUE_OK) {
            const std::string sent = password;
            if (!sent.empty()) {
                EXPECT_EQ(ShownAddress(c.address).find(sent), std::string::npos) << c.address;
                EXPECT_EQ(AddressWithoutPassword(c.address).find(sent), std::string::npos)
                    << c.address;
                ++withPassword;
            }
            curl_free(password);
        }
        curl_url_cleanup(url);
    }
    // libcurl found a password in most of the cases, so this looked at something.
    EXPECT_GE(withPassword, 7);
}

TEST(ShownAddress, TheBrowserGetsTheListedAddressThatShowsAsTheRecordedOne) {
    const std::vector<std::string> listed = {"http://a.example/", "http://anna:alt@b.example/x",
                                             "http://anna:neu@b.example/x"};
    const std::pair<std::string, std::string> cases[] = {
        {"http://anna:" + kHidden + "@b.example/x", "http://anna:alt@b.example/x"},
        // A line from before passwords were kept out of the history.
        {"http://anna:alt@b.example/x", "http://anna:alt@b.example/x"},
        {"http://a.example/", "http://a.example/"},
        // No longer listed: the browser asks for the password itself.
        {"http://bert:" + kHidden + "@c.example/", "http://bert@c.example/"},
        {"http://gone.example/", "http://gone.example/"},
    };
    for (const auto& [recorded, opened] : cases) {
        EXPECT_EQ(AddressToOpen(recorded, listed), opened) << recorded;
    }
}
