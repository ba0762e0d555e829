#include "tests/support/test_server.h"

TestServer::TestServer() = default;

TestServer::~TestServer() {
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
}

void TestServer::Start() {
    m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Page page;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_hits[request.path];
            auto it = m_pages.find(request.path);
            if (it != m_pages.end()) {
                page = it->second;
                found = true;
            }
        }
        if (!found) {
            response.status = 404;
            response.set_content("<html><body>not here</body></html>", "text/html");
            return;
        }
        if (page.delay.count() > 0) std::this_thread::sleep_for(page.delay);
        response.status = page.status;
        response.set_content(page.body, page.contentType);
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    // The socket already listens after the bind, so requests queue until the loop runs.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // A server stopped before its loop runs never notices the stop, and the join in the
    // destructor would wait forever; so Start returns only once the loop is running.
    for (int tries = 0; tries < 5000 && !m_server.is_running(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TestServer::SetPage(const std::string& path, Page page) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[path] = std::move(page);
}

int TestServer::HitCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
}

std::string TestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}
