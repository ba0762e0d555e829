// Whether libcurl goes through a proxy for an address, read from the environment as
// libcurl reads it.
#include "net/proxy_environment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct ExemptCase {
    const char* noProxy;
    const char* host;
    bool exempt;
};

struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* address;
    bool proxy;
};

}  // namespace

TEST(NoProxyExempts, NamesTheirDomainsAndAddressesTheirRanges) {
    const ExemptCase cases[] = {
        {"*", "anything.test", true},
        {"*", "127.0.0.1", true},
        {"", "a.test", false},
        {"a.test", "a.test", true},
        {"a.test", "A.Test", true},
        {"a.test", "www.a.test", true},
        {"a.test", "xa.test", false},
        {"a.test", "a.test.org", false},
        {"www.a.test", "a.test", false},
        {".a.test", "www.a.test", true},
        {".a.test", "a.test", true},
        {"a.test.", "a.test", true},
        {"a.test", "a.test.", true},
        {"other.test, a.test", "a.test", true},
        {"other.test a.test", "a.test", true},
        {"other.test,,  \ta.test", "www.a.test", true},
        {"other.test", "a.test", false},
        {"a.test,*", "b.test", false},  // "*" counts only alone
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.2", false},
        {"127.0.0.0/8", "127.9.8.7", true},
        {"10.0.0.0/8", "127.0.0.1", false},
        {"127.0.0.1/32", "127.0.0.1", true},
        {"127.0.0.1/33", "127.0.0.1", false},
        {"127.0.0.1/0", "127.0.0.1", true},
        {"127.0.0.1", "localhost", false},
        {"localhost", "127.0.0.1", false},
        {"::1", "[::1]", true},
        {"::1", "[::2]", false},
        {"fe80::/16", "[fe80::1]", true},
        {"fe80::/16", "[fe81::1]", false},
        {"fe80::/10", "[febf::1]", true},
        {"fe80::/10", "[fec0::1]", false},
        {"xn--bcher-kva.test", "xn--bcher-kva.test", true},
        {"a.test", "", false},
    };
    for (const ExemptCase& c : cases) {
        EXPECT_EQ(NoProxyExempts(c.noProxy, c.host), c.exempt)
            << "'" << c.noProxy << "' for '" << c.host << "'";
    }
}

TEST(ProxyFromEnvironment, ReadsTheVariablesLibcurlReadsInItsOrder) {
    const EnvironmentCase cases[] = {
        {"none set", {}, "http://a.test/", false},
        {"http", {{"http_proxy", "http://p:3128"}}, "http://a.test/", true},
        {"http's own is for http alone",
         {{"http_proxy", "http://p:3128"}},
         "https://a.test/",
         false},
        {"HTTP_PROXY is never read", {{"HTTP_PROXY", "http://p:3128"}}, "http://a.test/", false},
        {"https", {{"https_proxy", "http://p:3128"}}, "https://a.test/", true},
        {"HTTPS_PROXY", {{"HTTPS_PROXY", "http://p:3128"}}, "https://a.test/", true},
        {"all_proxy for every scheme", {{"all_proxy", "socks5://p"}}, "https://a.test/", true},
        {"ALL_PROXY", {{"ALL_PROXY", "http://p"}}, "http://a.test/", true},
        {"an empty value is none", {{"http_proxy", ""}}, "http://a.test/", false},
        {"an empty value gives way to all_proxy",
         {{"http_proxy", ""}, {"all_proxy", "http://p"}},
         "http://a.test/",
         true},
        {"no_proxy exempts its hosts",
         {{"http_proxy", "http://p"}, {"no_proxy", "a.test"}},
         "http://www.a.test:8080/x",
         false},
        {"no_proxy leaves the others",
         {{"http_proxy", "http://p"}, {"no_proxy", "a.test"}},
         "http://b.test/",
         true},
        {"NO_PROXY when no_proxy is not set",
         {{"http_proxy", "http://p"}, {"NO_PROXY", "a.test"}},
         "http://a.test/",
         false},
        {"no_proxy before NO_PROXY",
         {{"http_proxy", "http://p"}, {"no_proxy", "b.test"}, {"NO_PROXY", "a.test"}},
         "http://a.test/",
         true},
        {"an address without a scheme is http", {{"http_proxy", "http://p"}}, "a.test/page", true},
        {"an address libcurl cannot take apart goes nowhere",
         {{"http_proxy", "http://p"}},
         "http://a b/",
         false},
    };
    for (const EnvironmentCase& c : cases) {
        const auto lookup = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(ProxyFromEnvironment(c.address, lookup), c.proxy) << c.name;
    }
}
