// Whether libcurl goes through a proxy for an address. The program names no proxy of its
// own, so libcurl takes one from the environment, and this libcurl does not tell
// afterwards whether it did: the same variables are read the same way here, so that a
// refusal can be told apart from the server's.
#pragma once

#include <functional>
#include <string>

// The value of an environment variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Whether the environment names a proxy for `address`, as libcurl reads it: for https
// "https_proxy" or else "HTTPS_PROXY", for http "http_proxy" alone (a web server hands
// its programs a request's "Proxy:" header as HTTP_PROXY); failing that "all_proxy" or
// else "ALL_PROXY"; but none for a host that "no_proxy" (or else "NO_PROXY") exempts. A
// variable set to "" counts as not set, as libcurl counts it.
bool ProxyFromEnvironment(const std::string& address, const EnvironmentLookup& lookup);
// The same, in the process's own environment.
bool ProxyFromEnvironment(const std::string& address);

// Whether `noProxy`, a list of names and addresses separated by commas or blanks,
// exempts `host`: "*" alone exempts every host; a name exempts itself and the hosts
// below it ("ample.test" exempts "www.ample.test", not "example.test"), letter case and
// a dot before or after it aside; an address, or a range of them ("10.0.0.0/8", "::1"),
// the addresses in it. `host` is as libcurl gives it, an IPv6 address in brackets.
bool NoProxyExempts(const std::string& noProxy, const std::string& host);
