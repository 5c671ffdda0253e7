// Large pages for the heap.
#pragma once

// Asks the host for large pages for the heap from here on: fewer page
// faults as it grows, for a few megabytes more of memory.  Only where the
// program links mimalloc, and only as far as the host gives them; else
// nothing.  Asked for by a run on one thread (the read-ahead pool's start):
// with workers, each thread's heap spreads over pages of its own, and the
// large pages cost more to clear than their faults saved (measured on a
// busy host).
void AskForLargeHeapPages();
