// Host errno values as DOS error codes.
#include <cerrno>

#include "platform/dos.h"

// Turns a host errno into a DOS code with one switch. EIO and values not listed give 101 when
// `writing` is set and 100 otherwise, so no nonzero errno comes out as 0.
int DosCodeFromErrno(int err, bool writing) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: case EISDIR: case EEXIST: case ETXTBSY:
    case EBUSY: case ENOTEMPTY: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case ENODEV: case ENXIO: return 15;
    case EXDEV: return 17;
    case ENOSPC: case EFBIG: case EDQUOT: return 101;
    case EIO: return writing ? 101 : 100;
    default: return writing ? 101 : 100;
  }
}
