// The mount points of the kernel's pseudo filesystems (proc, sysfs ...):
// directories there carry the system attribute, so no scan enters them.
#pragma once

#include <string>
#include <string_view>

// True when the host path is the mount point of a pseudo filesystem.
bool IsPseudoMount(std::string_view hostPath);

// True when some pseudo filesystem is mounted directly in this directory
// (only then need its entries be checked one by one).
bool HoldsPseudoMounts(std::string_view hostDir);

// False when no directory whose host path has this length holds a pseudo
// filesystem's mount point: most are told apart without their path.
bool MayHoldPseudoMounts(std::size_t pathLength);

// The mount point of one line of /proc/self/mountinfo when its filesystem
// type is a pseudo one; empty otherwise.  (Octal escapes such as \040 are
// decoded.)
std::string PseudoMountPoint(std::string_view mountInfoLine);
