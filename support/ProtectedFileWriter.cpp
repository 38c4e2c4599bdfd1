#include "ProtectedFileWriter.h"

#include "AlignedBytes.h"
#include "FileBytes.h"
#include "DeviceInode.h"
#include "ProtectedBodyBlocks.h"
#include "ProtectedFileFormat.h"

#include "platform/core/FileService.h"
#include "platform/core/ReplacingFile.h"

#include <algorithm>
#include <memory>
#include <string>

namespace fshelp {

using namespace protectedfile;

namespace {

inline char substituted(char c) { return static_cast<char>(bodyByteSubstitution(static_cast<uint8_t>(c))); }

}  // namespace

int32_t ProtectedFileWriter::write(const QString& plainPath, const QString& targetPath, std::string_view extension,
                                   std::string_view attributeText, std::string_view password)
{
    core::File plain = core::File::open(plainPath, core::File::Read);
    if (!plain.isOpen())
        return 1;
    // Size and modification time as well as the file: one written to while
    // it is read would give a protected file that restores to neither version.
    const auto opened = plain.identity();
    if (!opened)
        return 1;
    const int64_t n = opened->size;
    // Refused before anything is created: the length of a file this large
    // does not fit the size field, and only nine password bytes are kept.
    if (n > kMaxPlainBytes)
        return 5;
    if (password.size() > kPasswordBytes)
        return 6;
    const auto plainIdentity = DeviceInode::of(opened);
    const auto targetIdentity = DeviceInode::ofProgramPath(targetPath);
    if (plainIdentity && targetIdentity && *plainIdentity == *targetIdentity)
        return 9;

    const int64_t block = std::min(blockBytes_, frontCount(n));
    const AlignedBytes front = allocateAligned(static_cast<size_t>(block));
    const AlignedBytes back = allocateAligned(static_cast<size_t>(block));
    const AlignedBytes out = allocateAligned(static_cast<size_t>(2 * block));
    if (!front || !back || !out)
        return 2;
    // The new file stays under a temporary name until it is complete, so a
    // failure leaves an older protected file of that name as it was.
    core::ReplacingFile replacing = core::ReplacingFile::create(targetPath);
    if (!replacing.isOpen())
        return 2;
    core::File& target = replacing.file();
    // The size field holds the length actually read, whatever the caller
    // counted: the body has exactly that many bytes.
    const auto header = buildHeader(extension, keptAttributeText(attributeText), " " + std::to_string(n), password);
    if (target.write(header.data(), kHeaderBytes) != static_cast<int64_t>(kHeaderBytes))
        return 3;

    if (n == 0) {
        const char body = substituted('\0');
        if (target.write(&body, 1) != 1 || plain.identity() != opened)
            return 4;
        return replacing.commit() ? 0 : 4;
    }

    // Pair i of the body is s(i) at offset 2i and, up to oddCount, the odd
    // byte at 2i+1: s(0) for i = 0, else s(n - i).
    const int64_t pairs = frontCount(n);
    const int64_t oddCount = n - pairs + 1;

    for (int64_t i0 = 0; i0 < pairs; i0 += block) {
        const int64_t i1 = std::min(i0 + block, pairs);
        if (!readFullyAt(plain, front.get(), i1 - i0, i0))
            return 4;
        // Odd bytes s(n - i) for i in [oddStart, oddEnd): one plain range
        // [n - oddEnd + 1, n - oddStart], used backwards.
        const int64_t oddStart = std::max<int64_t>(i0, 1);
        const int64_t oddEnd = std::min(i1, oddCount);
        const int64_t backLow = n - oddEnd + 1;
        if (oddEnd > oddStart && !readFullyAt(plain, back.get(), oddEnd - oddStart, backLow))
            return 4;

        char* o = out.get();
        int64_t i = i0;
        if (i == 0) {
            o[0] = o[1] = substituted(front[0]);
            i = 1;
        }
        if (oddEnd > i) {
            // s(n - i) stands at back[oddEnd - 1 - i].
            interleaveBlock(front.get() + (i - i0), back.get() + (oddEnd - i), static_cast<size_t>(oddEnd - i),
                            o + 2 * (i - i0));
            i = oddEnd;
        }
        for (; i < i1; ++i)  // the middle byte of an even size has no odd partner
            o[2 * (i - i0)] = substituted(front[i - i0]);
        const int64_t length = 2 * (i1 - i0) - (i1 > oddCount ? 1 : 0);
        if (target.write(out.get(), length) != length)
            return 4;
    }
    if (plain.identity() != opened)
        return 4;
    return replacing.commit() ? 0 : 4;
}

}  // namespace fshelp
