/*
 * Runs a write in a forked child whose write-point hook kills it with SIGKILL on the nth passing
 * of a chosen point, and the parent reports whether that kill ended it. The hook and its counters
 * are set only in the child, so the test process keeps its own.
 */
#include "tests/support/killed_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The child's stop, for the plain function the writers call.
WritePoint stopPoint;
int passesLeft = 0;

void StopDeadAtTheChosenPassing(WritePoint point) {
    // Only passings of the chosen point count. With nth 2, the first passing leaves passesLeft at
    // 1 and the second reaches 0 and kills. An nth of 0 or less never reaches 0.
    if (point == stopPoint && --passesLeft == 0) ::kill(::getpid(), SIGKILL);
}

}  // namespace

bool KillWriterAt(WritePoint point, int nth, const std::function<void()>& write) {
    const pid_t writer = ::fork();
    if (writer < 0) {
        ADD_FAILURE() << "no child process for the writer";
        return false;
    }
    if (writer == 0) {
        stopPoint = point;
        passesLeft = nth;
        writePointStop = StopDeadAtTheChosenPassing;
        write();
        ::_exit(0);
    }
    int status = 0;
    // Retries a wait cut short by a signal. Any other failure leaves status at 0, which reads as
    // not killed.
    while (::waitpid(writer, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

const char* WritePointName(WritePoint point) {
    switch (point) {
        case WritePoint::temporaryCreated:
            return "temporaryCreated";
        case WritePoint::temporaryWritten:
            return "temporaryWritten";
        case WritePoint::temporarySynced:
            return "temporarySynced";
        case WritePoint::renamed:
            return "renamed";
        case WritePoint::directorySynced:
            return "directorySynced";
        case WritePoint::linesAppended:
            return "linesAppended";
        case WritePoint::appendSynced:
            return "appendSynced";
    }
    return "?";
}
