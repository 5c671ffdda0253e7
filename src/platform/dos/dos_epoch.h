// The change epoch: it moves on whenever files may have changed without the
// run seeing it happen (the program waited for the user, or changed a file
// itself).  A listing read (ahead or kept) in the current epoch is used as
// it is, with no look at the directory; one of an older epoch never is.
// Also the files the program writes itself, whose looks ahead go stale as
// it writes.  Calls nothing else of dos/.
#pragma once

#include <cstdint>

// The current change epoch (any thread).
unsigned ChangeEpoch();
// Main thread: files may have changed unseen; moves the epoch on.
void NoteChangesPossible();

// A file the program writes: a look ahead at it is taken again at the
// moment it is handed out, as its size changes while the program writes.
void NoteOwnOutput(uint64_t device, uint64_t inode);
// True for a file noted by NoteOwnOutput since the last ForgetOwnOutput.
bool IsOwnOutput(uint64_t device, uint64_t inode);
// Main thread: forgets every file noted by NoteOwnOutput.
void ForgetOwnOutput();
