#include "ProtectedFileReader.h"

#include "AlignedBytes.h"
#include "FileBytes.h"
#include "DeviceInode.h"
#include "ProtectedBodyBlocks.h"
#include "ProtectedFileFormat.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/ReplacingFile.h"

#include <algorithm>
#include <memory>

namespace fshelp {

using namespace protectedfile;

int32_t ProtectedFileReader::restore(const QString& protectedPath, std::string_view password)
{
    core::File source = core::File::open(protectedPath, core::File::Read);
    if (!source.isOpen())
        return 1;
    // A protected file written to while it is read would restore to a mix.
    const auto opened = source.identity();
    if (!opened)
        return 1;
    char headerBytes[kHeaderBytes];
    if (!readFullyAt(source, headerBytes, kHeaderBytes, 0))
        return 5;
    const Header header = parseHeader(headerBytes);
    if (password != header.password)
        return 7;

    // A short file is found out before anything is created: the second
    // half's positions count from where the body must end, not from the
    // end of what is there.
    const int64_t n = header.plainBytes;
    const int64_t pairs = frontCount(n);
    const int64_t available = opened->size - static_cast<int64_t>(kHeaderBytes);
    if (n > 0 && available < 2 * pairs - 1)
        return 5;
    if (n > 0 && available < bodyBytes(n))
        return 6;
    // The body is exactly the size plus one byte: more means the size
    // field is not this body's, and would restore a shorter file.
    if (available != bodyBytes(n))
        return 8;

    const QString name = restoredName(core::fileNameOf(protectedPath), header.extension);
    if (name.isEmpty())
        return 2;
    const QString restoredPath = core::joinPath(core::parentOf(protectedPath), name);
    const auto sourceIdentity = DeviceInode::of(opened);
    const auto targetIdentity = DeviceInode::ofProgramPath(restoredPath);
    if (sourceIdentity && targetIdentity && *sourceIdentity == *targetIdentity)
        return 9;

    const int64_t block = std::clamp<int64_t>(blockBytes_, 1, std::max<int64_t>(n, 1));
    const AlignedBytes in = allocateAligned(static_cast<size_t>(2 * block));
    const AlignedBytes out = allocateAligned(static_cast<size_t>(block));
    if (!in || !out)
        return 2;
    // Written under a temporary name and renamed into place only when whole:
    // a failure leaves an existing file of the restored name as it was.
    core::ReplacingFile replacing = core::ReplacingFile::create(restoredPath);
    if (!replacing.isOpen())
        return 2;
    core::File& target = replacing.file();

    // A write that falls short (a full disk) fails as the write failure it
    // is, of the half it came in, never as a decoding that went wrong.
    // First half: s(j) at body offset 2j, j < pairs.
    for (int64_t j0 = 0; n > 0 && j0 < pairs; j0 += block) {
        const int64_t j1 = std::min(j0 + block, pairs);
        const int64_t span = 2 * (j1 - j0) - 1;
        if (!readFullyAt(source, in.get(), span, static_cast<int64_t>(kHeaderBytes) + 2 * j0))
            return 5;
        evenBytesForward(in.get(), static_cast<size_t>(j1 - j0), out.get());
        if (target.write(out.get(), j1 - j0) != j1 - j0)
            return 5;
    }
    // Second half: s(j) at body offset 2(n - j) + 1, pairs <= j < n, so the
    // regions are read from the body's end towards its middle.
    for (int64_t j0 = pairs; j0 < n; j0 += block) {
        const int64_t j1 = std::min(j0 + block, n);
        const int64_t span = 2 * (j1 - j0) - 1;
        const int64_t first = 2 * (n - j1) + 3;  // body offset of s(j1 - 1)
        if (!readFullyAt(source, in.get(), span, static_cast<int64_t>(kHeaderBytes) + first))
            return 6;
        // s(j0) is the region's last byte, s(j0 + k) 2k before it.
        evenBytesBackward(in.get() + span - 1, static_cast<size_t>(j1 - j0), out.get());
        if (target.write(out.get(), j1 - j0) != j1 - j0)
            return 6;
    }

    const auto made = target.identity();
    if (!made || made->size != n || source.identity() != opened)
        return 8;
    if (!replacing.commit())
        return 6;
    // The attributes go to the file made here, not to one put under its name since.
    core::setAttributes(restoredPath, static_cast<uint32_t>(header.attributes),
                        core::EntryId{made->device, made->inode});
    return 0;
}

}  // namespace fshelp
