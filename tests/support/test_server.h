// A local HTTP server for download tests: 127.0.0.1, a port the OS picks, run on its
// own thread. Pages set with SetPage are served at any path; routes of a test's own
// can be added through server() before Start().
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TestServer {
public:
    struct Page {
        std::string body;
        int status = 200;
        std::chrono::milliseconds delay{0};
        std::string contentType = "text/html";
    };

    TestServer();
    ~TestServer();

    httplib::Server& server() { return m_server; }
    void Start();

    void SetPage(const std::string& path, Page page);
    void SetPage(const std::string& path, const std::string& body) { SetPage(path, Page{body}); }
    int HitCount(const std::string& path) const;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" followed by path (which starts with '/').
    std::string Url(const std::string& path) const;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    std::map<std::string, int> m_hits;
};
