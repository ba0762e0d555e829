// Waiting in tests for what they expect, with a limit, instead of for a fixed time.
#pragma once

#include <chrono>
#include <functional>

// Looks at `condition` until it holds or `limit` has passed; returns whether it held.
// The test then asserts the condition itself, so that a failure shows what was there.
// Between two looks it runs the wait step: a short sleep, or in the window tests one
// turn of the event loop (see SetWaitStep).
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(5));

// What WaitUntil does between two looks at its condition. The window tests' main sets
// a step that lets the toolkit handle its events, since what they wait for is the
// outcome of an event.
void SetWaitStep(std::function<void()> step);
