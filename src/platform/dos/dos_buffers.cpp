// The bin of spent buffers, with a stash of them on each thread.
#include "platform/dos/dos_buffers.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>

#include "platform/dos/dos_pool.h"

namespace {
// Buffers past this many in the bin are freed: a run reads and hands back
// at about the same pace, so the bin stays small unless reading stops.
constexpr std::size_t kBinLimit = 512;
// The main thread hands buffers back to the bin this many at a time, and a
// thread takes this many from it at a time: one lock for all of them.
constexpr std::size_t kBinBatch = 32;
// Buffers that grew this large (a huge directory) are freed, not kept.
constexpr std::size_t kLargestKept = 1u << 20;

// Buffers given back by the finds, for the next reads (under `lock`, apart
// from the pool's: the workers take buffers often, and mostly find the bin
// empty, which `binned` tells without a lock).  Never destroyed, as the
// pool: a worker may still take from it at the end.
struct BufferBin {
  std::mutex lock;
  // Whole batches, each handed over in one move: a batch of buffers goes in
  // and comes out as it is.
  std::vector<std::vector<ListingBuffers>> batches;
  std::atomic<std::size_t> binned{0};  // batches.size(), read without the lock
  std::vector<ListingBuffers> givenBack;  // main thread: not yet put in the bin
};

BufferBin& TheBin() {
  static BufferBin& bin = *new BufferBin;
  return bin;
}

thread_local std::vector<ListingBuffers> Stash;  // taken from the bin, unused

ListingBuffers TakeBuffers() {
  if (Stash.empty()) {
    BufferBin& bin = TheBin();
    if (bin.binned.load(std::memory_order_relaxed) == 0) return {};
    std::lock_guard<std::mutex> hold(bin.lock);
    if (!bin.batches.empty()) {
      Stash.swap(bin.batches.back());
      bin.batches.pop_back();
    }
    bin.binned.store(bin.batches.size(), std::memory_order_relaxed);
  }
  if (Stash.empty()) return {};
  ListingBuffers room = std::move(Stash.back());
  Stash.pop_back();
  return room;
}
}  // namespace

void TakeBuffersInto(Listing& listing, std::vector<uint32_t>& order, std::vector<EntryLook>& looks) {
  ListingBuffers room = TakeBuffers();
  listing = std::move(room.listing);
  order = std::move(room.order);
  looks = std::move(room.looks);
}

void GiveBackBuffers(ListingBuffers&& spent) {
  if (spent.listing.names.capacity() > kLargestKept) return;
  BufferBin& bin = TheBin();
  // With no workers the main thread is the only one: its own stash, and no
  // lock.  Else a batch gathers here and goes to the bin whole.
  const bool alone = Alone(ThePool());
  std::vector<ListingBuffers>& to = alone ? Stash : bin.givenBack;
  if (alone && Stash.size() >= kBinLimit) return;
  ListingBuffers& room = to.emplace_back(std::move(spent));
  room.listing.names.clear();
  room.listing.entries.clear();
  room.order.clear();
  room.looks.clear();
  if (alone || bin.givenBack.size() < kBinBatch) return;
  std::vector<ListingBuffers> batch;
  batch.swap(bin.givenBack);
  bin.givenBack.reserve(kBinBatch);
  {
    std::lock_guard<std::mutex> hold(bin.lock);
    if (bin.batches.size() < kBinLimit / kBinBatch) bin.batches.push_back(std::move(batch));
    bin.binned.store(bin.batches.size(), std::memory_order_relaxed);
  }
  // A batch the full bin had no place for is freed here, with the lock
  // let go: the workers take from the bin under it.
}
