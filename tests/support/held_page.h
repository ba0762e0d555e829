// A page whose answer a test holds back, so that the test can act while a pass waits for
// it: "/held" answers only once the test releases it (after 5 s at most, then with a
// text that says it was not released). The first request can be answered at once
// instead, for the pass that runs while the main window opens.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "tests/support/gate.h"
#include "tests/support/test_server.h"

class HeldPage {
public:
    // Declared before the server in a fixture, so that it outlives every request.
    HeldPage() = default;
    ~HeldPage() { released.Open(); }
    HeldPage(const HeldPage&) = delete;
    HeldPage& operator=(const HeldPage&) = delete;

    // Serves "/held" on `server`: `first` to a first request that is not held, `page` to
    // the others once released.
    void ServeOn(TestServer& server, const std::string& first, const std::string& page) {
        server.Get("/held", [this, first, page](const httplib::Request&, httplib::Response& r) {
            if (++requests == 1 && !holdFirst) {
                r.set_content(first, "text/html");
                return;
            }
            asked.Open();
            using namespace std::chrono_literals;
            r.set_content(released.WaitOpen(5s) ? page : "<p>not released</p>", "text/html");
        });
    }

    Gate asked;  // a held request came
    Gate released;
    std::atomic<int> requests{0};
    std::atomic<bool> holdFirst{true};
};
