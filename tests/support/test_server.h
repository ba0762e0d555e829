// Local HTTP servers for download tests, on 127.0.0.1 at a port the OS picks.
//
// A test binary runs one LocalServer for all its tests, started by a GoogleTest
// environment. Each test talks to it through a TestServer of its own: the test's part of
// the server, under a path prefix nobody else uses, so that pages, routes and hit counts
// never leak from one test into the next. A test that needs a second port (a second host
// as connections are counted) runs a LocalServer of its own and puts a TestServer on it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TestSite;

class LocalServer {
public:
    LocalServer();  // listening and answering on return
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return m_port; }

    // The path prefix under which `site` is served from now on, and its end.
    std::string Add(std::shared_ptr<TestSite> site);
    void Remove(const std::string& prefix);

private:
    void Dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    int m_lastSite = 0;
    std::map<std::string, std::shared_ptr<TestSite>> m_sites;
};

// The server of this test binary.
LocalServer& SharedLocalServer();

class TestServer {
public:
    struct Page {
        std::string body;
        int status = 200;
        std::chrono::milliseconds delay{0};
        std::string contentType = "text/html";
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    TestServer();  // on the binary's shared server
    explicit TestServer(LocalServer& host);
    // Waits for the requests still being answered, whose handlers may use the test's
    // objects.
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Pages are served at their exact path; any other path below the prefix that no
    // route takes answers 404.
    void SetPage(const std::string& path, Page page);
    void SetPage(const std::string& path, const std::string& body) { SetPage(path, Page{body}); }
    // Routes of the test's own, tried before the pages in the order added. `pattern` is
    // a regular expression for the whole path below the prefix; handlers see that path in
    // request.path and the pattern's groups in request.matches.
    void Get(const std::string& pattern, Handler handler);
    void Post(const std::string& pattern, Handler handler);
    // Requests for `path`, whether a page, a route or nothing answered them.
    int HitCount(const std::string& path) const;

    int port() const { return m_host.port(); }
    // The prefix followed by path (which starts with '/'): what a redirect to another of
    // the test's paths names.
    std::string Path(const std::string& path) const { return m_prefix + path; }
    // "http://127.0.0.1:PORT/PREFIX" followed by path.
    std::string Url(const std::string& path) const;
    // "127.0.0.1:PORT/PREFIX": what comes before the test's paths when no scheme is given.
    std::string Authority() const;

private:
    LocalServer& m_host;
    std::shared_ptr<TestSite> m_site;
    std::string m_prefix;
};
