// Waits until a started TestServer runs its loop. A server stopped before that never
// notices the stop, and its test would hang on the way out; tests whose server may go
// unused wait here first.
#pragma once

#include <chrono>
#include <thread>

#include "tests/support/test_server.h"

inline void WaitUntilServing(TestServer& server) {
    for (int tries = 0; tries < 5000 && !server.server().is_running(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
