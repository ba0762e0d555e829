// A writer killed at a named point of its write: the write runs in a child process that
// stops dead (SIGKILL, as from outside) the nth time it passes the point, so that a test
// sees what a kill at exactly that moment leaves on the disk.
#pragma once

#include <functional>

#include "watch/write_points.h"

// True when the child was killed at the nth passing of `point`; false when `write` ended
// without passing it that often.
bool KillWriterAt(WritePoint point, int nth, const std::function<void()>& write);

// The point's name, for messages.
const char* WritePointName(WritePoint point);
