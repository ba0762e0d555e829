#include "tests/support/test_server.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <optional>
#include <regex>
#include <stdexcept>
#include <vector>

// One test's pages and routes, and the requests it is answering right now.
class TestSite {
public:
    struct Route {
        std::string method;
        std::regex pattern;
        TestServer::Handler handler;
    };

    void SetPage(const std::string& path, TestServer::Page page) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pages[path] = std::move(page);
    }
    void AddRoute(Route route) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes.push_back(std::make_shared<Route>(std::move(route)));
    }
    int HitCount(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_hits.find(path);
        return it == m_hits.end() ? 0 : it->second;
    }

    void Serve(const httplib::Request& request, const std::string& path,
               httplib::Response& response) {
        auto busy = Busy();
        Answer(request, path, response);
        // The answer is in progress until the server is done with the response: content
        // providers run after the handler has returned, and the server lets go of the
        // response's releaser last.
        auto releaser = std::move(response.content_provider_resource_releaser_);
        response.content_provider_resource_releaser_ = [busy, releaser](bool success) {
            if (releaser) releaser(success);
        };
    }

    void WaitUntilIdle() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_inProgress == 0; });
    }

private:
    void Answer(const httplib::Request& request, const std::string& path,
                httplib::Response& response) {
        std::shared_ptr<Route> route;
        std::optional<TestServer::Page> page;
        std::smatch matches;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_hits[path];
            for (const auto& candidate : m_routes) {
                if (candidate->method == request.method &&
                    std::regex_match(path, matches, candidate->pattern)) {
                    route = candidate;
                    break;
                }
            }
            auto it = m_pages.find(path);
            if (!route && request.method == "GET" && it != m_pages.end()) page = it->second;
        }
        if (route) {
            httplib::Request below = request;
            below.path = path;
            below.matches = matches;
            route->handler(below, response);
        } else if (!page) {
            response.status = 404;
            response.set_content("<html><body>not here</body></html>", "text/html");
        } else {
            if (page->delay.count() > 0) std::this_thread::sleep_for(page->delay);
            response.status = page->status;
            response.set_content(page->body, page->contentType);
        }
    }

    std::shared_ptr<void> Busy() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_inProgress;
        }
        return std::shared_ptr<void>(nullptr, [this](void*) {
            // Told under the lock: once the count is 0 the site may go, so nothing here
            // may touch it after the unlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_inProgress;
            m_idle.notify_all();
        });
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_inProgress = 0;
    std::map<std::string, TestServer::Page> m_pages;
    std::vector<std::shared_ptr<Route>> m_routes;
    std::map<std::string, int> m_hits;
};

LocalServer::LocalServer() {
    // A pass asks for all its sites at once, and a test may hold each of them: more
    // than the default pool serves.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, response);
    };
    m_server.Get(".*", dispatch);
    m_server.Post(".*", dispatch);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("no local port for the test server");
    // The socket already listens after the bind, so requests queue until the loop runs.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // A server stopped before its loop runs never notices the stop, and the join in the
    // destructor would wait forever; so the constructor returns only once the loop runs.
    for (int tries = 0; tries < 5000 && !m_server.is_running(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalServer::~LocalServer() {
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
}

std::string LocalServer::Add(std::shared_ptr<TestSite> site) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string prefix = "/t" + std::to_string(++m_lastSite);
    m_sites[prefix] = std::move(site);
    return prefix;
}

void LocalServer::Remove(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sites.erase(prefix);
}

void LocalServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
    const size_t end = request.path.find('/', 1);
    const std::string prefix = request.path.substr(0, end);
    std::shared_ptr<TestSite> site;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sites.find(prefix);
        if (it != m_sites.end()) site = it->second;
    }
    if (!site) {
        response.status = 404;
        response.set_content("<html><body>no such test</body></html>", "text/html");
        return;
    }
    site->Serve(request, end == std::string::npos ? "" : request.path.substr(end), response);
}

namespace {

LocalServer* sharedServer = nullptr;

class SharedServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { sharedServer = new LocalServer; }
    void TearDown() override {
        delete sharedServer;
        sharedServer = nullptr;
    }
};

// Registered when the binary starts, before the tests run; every test binary that
// downloads links this file.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment);

}  // namespace

LocalServer& SharedLocalServer() {
    if (sharedServer == nullptr)
        throw std::logic_error("the shared test server runs only in tests");
    return *sharedServer;
}

TestServer::TestServer() : TestServer(SharedLocalServer()) {}

TestServer::TestServer(LocalServer& host)
    : m_host(host), m_site(std::make_shared<TestSite>()), m_prefix(host.Add(m_site)) {}

TestServer::~TestServer() {
    m_host.Remove(m_prefix);
    m_site->WaitUntilIdle();
}

void TestServer::SetPage(const std::string& path, Page page) {
    m_site->SetPage(path, std::move(page));
}

void TestServer::Get(const std::string& pattern, Handler handler) {
    m_site->AddRoute({"GET", std::regex(pattern), std::move(handler)});
}

void TestServer::Post(const std::string& pattern, Handler handler) {
    m_site->AddRoute({"POST", std::regex(pattern), std::move(handler)});
}

int TestServer::HitCount(const std::string& path) const { return m_site->HitCount(path); }

std::string TestServer::Url(const std::string& path) const {
    return "http://" + Authority() + path;
}

std::string TestServer::Authority() const {
    return "127.0.0.1:" + std::to_string(port()) + m_prefix;
}
