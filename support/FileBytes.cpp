/*
 * Repeats positioned reads, since one may return fewer bytes than asked; a failure can leave the
 * buffer partly filled.
 */
#include "FileBytes.h"

namespace fshelp {

bool readFullyAt(core::File& file, void* buffer, int64_t n, int64_t offset)
{
    auto* at = static_cast<char*>(buffer);
    while (n > 0) {
        const int64_t got = file.pread(at, n, offset);
        if (got <= 0)
            return false;
        at += got;
        offset += got;
        n -= got;
    }
    return true;
}

}  // namespace fshelp
