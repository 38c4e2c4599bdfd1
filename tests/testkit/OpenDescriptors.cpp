/*
 * Counts the process's open descriptors by listing /proc/self/fd.
 */
#include "OpenDescriptors.h"

#include <dirent.h>

namespace testkit {

int openDescriptorCount()
{
    // Where the listing cannot be opened, the result is -1.
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent* d = ::readdir(dir))
        if (d->d_name[0] != '.')
            ++count;
    ::closedir(dir);
    return count - 1;
}

}  // namespace testkit
