// The moments of a durable write after which a kill leaves something else on the disk.
// The writers pass each one by name, so that a test can stop a writing process dead at
// every one of them in turn and see what a kill there leaves, on any machine. Nothing
// happens at a point unless a test has set a stop.
#pragma once

enum class WritePoint {
    temporaryCreated,  // an empty temporary file beside the target
    temporaryWritten,  // its bytes handed to the system, maybe not yet on the disk
    temporarySynced,   // its bytes on the disk
    renamed,           // it has taken the target's name
    directorySynced,   // the rename is on the disk
    linesAppended,     // new lines at the end of an appended file, maybe not on the disk
    appendSynced,      // those lines on the disk
};

using WritePointStop = void (*)(WritePoint point);

// Set by tests only, in a process that is about to write. A plain pointer: a write pays
// one load and one branch at each point, beside its system calls.
inline WritePointStop writePointStop = nullptr;

inline void PassWritePoint(WritePoint point) {
    if (writePointStop != nullptr) writePointStop(point);
}
