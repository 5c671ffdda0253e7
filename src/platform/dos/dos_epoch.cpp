// The change epoch and the files the program writes itself.
#include "platform/dos/dos_epoch.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "platform/dos.h"

namespace {
std::atomic<unsigned> Epoch{1};
// Main thread only: the device and inode of each file noted.  Never
// destroyed, as the pool it was part of: nothing at the end depends on the
// order of destruction.
std::vector<std::pair<uint64_t, uint64_t>>& OwnOutput = *new std::vector<std::pair<uint64_t, uint64_t>>;
}  // namespace

unsigned ChangeEpoch() { return Epoch.load(std::memory_order_acquire); }

void NoteChangesPossible() { Epoch.fetch_add(1, std::memory_order_acq_rel); }

void NoteUserWait() { NoteChangesPossible(); }

void NoteOwnOutput(uint64_t device, uint64_t inode) {
  auto& own = OwnOutput;
  if (std::find(own.begin(), own.end(), std::make_pair(device, inode)) == own.end()) own.emplace_back(device, inode);
}

bool IsOwnOutput(uint64_t device, uint64_t inode) {
  const auto& own = OwnOutput;
  return std::find(own.begin(), own.end(), std::make_pair(device, inode)) != own.end();
}

void ForgetOwnOutput() { OwnOutput.clear(); }
