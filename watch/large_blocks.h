// How the C library hands memory back: set once, when the process starts.
#pragma once

// Page bodies grow to megabytes and go once their page is compared. The C library would
// raise its threshold for giving such blocks their own mapping as they are freed, and
// keep later ones in its heap, where a batch of growing bodies leaves the heap in pieces
// that the process keeps: a fixed threshold returns every large block when it is freed.
// It is a setting of the whole process, so the program makes it at start-up, before any
// download, and so do the benchmarks that measure its memory.
void KeepLargeBlocksApart();
