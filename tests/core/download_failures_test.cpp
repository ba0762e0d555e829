// Why a download fails, against real servers on 127.0.0.1: TLS servers with certificates
// of a test authority (valid, expired, not yet valid, for another name, self-signed, of
// an authority nobody trusts), a server that asks for a login, and proxies that refuse,
// cannot be found or want a login of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/page_batch.h"
#include "tests/support/canned_proxy.h"
#include "tests/support/closed_port.h"
#include "tests/support/fetch_description.h"
#include "tests/support/temp_dir_test.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_server.h"
#include "tests/support/tls_server.h"

namespace {

struct FailureCase {
    const char* name;
    std::string address;
    std::string expected;  // the page text, or "! " and the failure
};

std::vector<std::string> FetchAll(const std::vector<std::string>& addresses,
                                  const BatchSettings& settings) {
    std::vector<std::string> results(addresses.size(), "(never told)");
    FetchPages(addresses, settings, {}, [&results](size_t index, FetchResult result) {
        results.at(index) = Describe(result);
    });
    return results;
}

void ExpectEachCase(const std::vector<FailureCase>& cases, const BatchSettings& settings) {
    std::vector<std::string> addresses;
    for (const FailureCase& c : cases) addresses.push_back(c.address);
    const std::vector<std::string> results = FetchAll(addresses, settings);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(results[i], cases[i].expected) << cases[i].name;
}

// The proxy variables as a test sets them, and as they were before once it ends. The
// test starts from none, whatever the machine's environment names.
class ProxyEnvironment {
public:
    ProxyEnvironment() {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name)) m_saved[name] = value;
            ::unsetenv(name);
        }
    }
    ~ProxyEnvironment() {
        for (const char* name : kNames) {
            const auto saved = m_saved.find(name);
            if (saved == m_saved.end()) {
                ::unsetenv(name);
            } else {
                ::setenv(name, saved->second.c_str(), 1);
            }
        }
    }
    void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

private:
    static constexpr const char* kNames[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                             "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",
                                             "no_proxy",    "NO_PROXY"};
    std::map<std::string, std::string> m_saved;
};

}  // namespace

class TlsFailuresTest : public TempDirTest {
protected:
    // A TLS server for good.test with `certificate`, and what an address of it is
    // asked for as.
    std::string Serve(const ServerCertificate& certificate) {
        servers.push_back(std::make_unique<TlsServer>(certificate, "<p>sicher</p>"));
        const std::string port = std::to_string(servers.back()->port());
        settings.resolve.push_back("good.test:" + port + ":127.0.0.1");
        return "https://good.test:" + port + "/page";
    }

    std::vector<std::unique_ptr<TlsServer>> servers;
    BatchSettings settings;
};

TEST_F(TlsFailuresTest, EachCertificateFaultHasItsReason) {
    const TestAuthority trusted(dir(), "trusted");
    const TestAuthority stranger(dir(), "stranger");
    settings.certificateAuthorities = trusted.File();
    TestServer plain;
    plain.Get("/login", [](const httplib::Request&, httplib::Response& r) {
        r.status = 401;
        r.set_header("WWW-Authenticate", "Basic realm=\"Mitglieder\"");
        r.set_content("<p>Bitte anmelden</p>", "text/html");
    });
    const std::vector<FailureCase> cases = {
        {"valid", Serve(trusted.Issue("good.test")), "<p>sicher</p>"},
        {"expired", Serve(trusted.Issue("good.test", "20200101000000Z", "20200201000000Z")),
         "! certificate expired"},
        {"not yet valid", Serve(trusted.Issue("good.test", "20990101000000Z", "20991231000000Z")),
         "! certificate not yet valid"},
        {"for another name", Serve(trusted.Issue("other.test")), "! certificate for another name"},
        {"self-signed", Serve(SelfSignedCertificate(dir(), "good.test")),
         "! certificate self-signed"},
        {"from an authority this machine does not trust", Serve(stranger.Issue("good.test")),
         "! certificate from an unknown issuer"},
        {"no TLS at the other end", "https://127.0.0.1:" + std::to_string(plain.port()) + "/x",
         "! TLS failed"},
        {"TLS at the other end", "http://good.test:" + std::to_string(servers.front()->port()),
         "! connection lost"},
        {"a login is needed", plain.Url("/login"), "! client error 401"},
    };
    ExpectEachCase(cases, settings);
}

class ProxyFailuresTest : public TempDirTest {
protected:
    ProxyEnvironment environment;
    TestServer server;
};

TEST_F(ProxyFailuresTest, APassThroughAProxyTellsTheProxysFaultsFromTheServers) {
    server.SetPage("/page", "<p>direkt</p>");
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort());
    // A name of more than 63 letters between dots: the resolver refuses it at once,
    // without asking any name server.
    const std::string unknown = "http://" + std::string(64, 'p') + ".test:3128";
    CannedProxy login(407);
    CannedProxy refusing(403);
    struct ProxyCase {
        const char* name;
        std::string proxy;
        std::string noProxy;
        std::string address;
        std::string expected;
    };
    const std::string page = server.Url("/page");
    const std::string secure = "https://secure.test:443/page";
    const ProxyCase cases[] = {
        {"the proxy refuses", closed, "", page, "! proxy refused"},
        {"the server refuses, the proxy being exempt", closed, "127.0.0.1", closed + "/x",
         "! refused"},
        {"an exempt server comes straight", closed, "127.0.0.1", page, "<p>direkt</p>"},
        {"the proxy's name is unknown", unknown, "", page, "! proxy not found"},
        {"the proxy wants a login, for http", login.Url(), "", page, "! proxy login"},
        {"the proxy wants a login, for https", login.Url(), "", secure, "! proxy login"},
        {"the proxy turns the way to the server down", refusing.Url(), "", secure,
         "! proxy turned down 403"},
    };
    for (const ProxyCase& c : cases) {
        environment.Set("http_proxy", c.proxy);
        environment.Set("https_proxy", c.proxy);
        environment.Set("no_proxy", c.noProxy);
        EXPECT_EQ(FetchAll({c.address}, BatchSettings{}), std::vector<std::string>{c.expected})
            << c.name;
    }
    // The https address went through as a tunnel, the http one as a request for it.
    EXPECT_EQ(login.RequestLines(), (std::vector<std::string>{"GET " + page + " HTTP/1.1",
                                                              "CONNECT secure.test:443 HTTP/1.1"}));
    EXPECT_EQ(refusing.RequestLines(),
              std::vector<std::string>{"CONNECT secure.test:443 HTTP/1.1"});
}
