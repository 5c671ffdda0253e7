// The bin of spent buffers: the buffers of a listing (its entries, which of
// them a find hands out, their looks), passed between the finds and the
// read-ahead workers so that each thread reuses memory instead of freeing
// what another thread allocated: such a free waits on the other thread's
// allocator lock.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos/dos_look.h"
#include "platform/dos/dos_names.h"

// The three containers a listing is read into.
struct ListingBuffers {
  Listing listing;
  std::vector<uint32_t> order;
  std::vector<EntryLook> looks;
};

// Buffers to fill, empty, with the room they had when given back, put into
// the three containers a listing is read into (any thread).
void TakeBuffersInto(Listing& listing, std::vector<uint32_t>& order, std::vector<EntryLook>& looks);
// Main thread: the buffers of a find that ended, for the next reads.
void GiveBackBuffers(ListingBuffers&& spent);
