/*
 * Fixes the C library's threshold for giving large blocks their own mapping.
 */
#include "watch/large_blocks.h"

#include <malloc.h>

// Blocks of 256 KiB or more are mapped on their own; setting the threshold also stops the library
// from moving it later.
void KeepLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }
