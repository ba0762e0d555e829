/*
 * Polls a condition until a steady_clock deadline, at least once even for a zero limit, and runs a
 * replaceable step between polls.
 */
#include "tests/support/wait_until.h"

#include <thread>

namespace {

std::function<void()>& WaitStep() {
    // A function-local static, so the default step exists before any test's main replaces it.
    static std::function<void()> step = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    return step;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        WaitStep()();
    }
    return true;
}

void SetWaitStep(std::function<void()> step) { WaitStep() = std::move(step); }
