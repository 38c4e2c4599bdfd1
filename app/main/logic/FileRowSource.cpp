#include "app/main/logic/FileRowSource.h"

#include "app/main/logic/FileTypeIcon.h"
#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/FileService.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// The buffers the caller hands over, as the file list sizes them: 512 NUL
// bytes for the name, 20 blanks for the date. One spare NUL behind each
// keeps a text that fills its buffer terminated.
struct CallBuffers {
    std::array<char, 513> name;
    std::array<char, 21> date;
    void refill()
    {
        name.fill('\0');
        date.fill(' ');
        date[20] = '\0';
    }
};

// The true sizes, read in step with the library's enumeration.
class TrueSizes {
public:
    TrueSizes(const QString& folderPrefix, const QString& pattern)
        : folderPrefix_(folderPrefix),
          search_(core::FindEnumeration::open(folderPrefix + pattern, core::FindEnumeration::SizeAndTime))
    {
        advance();
    }

    std::optional<int64_t> sizeOf(std::string_view name)
    {
        while (valid_ && std::string_view(current_.name) < name)
            advance();
        if (valid_ && current_.name == name && !(current_.attributes & core::AttrDirectory))
            return current_.size;
        // Not where the order puts it: ask for this one entry.
        const auto info = core::fileInfo(folderPrefix_ + QString::fromUtf8(name.data(), qsizetype(name.size())));
        if (info && !(info->attributes & core::AttrDirectory))
            return info->size;
        return std::nullopt;
    }

private:
    void advance() { valid_ = search_ && search_->next(current_); }

    QString folderPrefix_;
    std::unique_ptr<core::FindEnumeration> search_;
    core::FindData current_;
    bool valid_ = false;
};

}  // namespace

FileRowList ReadFileRows(const QString& folderPrefix, const QString& pattern, int mask)
{
    FshelpLibrary& library = FshelpLibrary::instance();
    FileRowList list;
    const QByteArray patternBytes = (folderPrefix + pattern).toUtf8();
    TrueSizes trueSizes(folderPrefix, pattern);

    auto addRow = [&](int32_t result, const CallBuffers& buffers) {
        const std::string_view name(buffers.name.data());
        if (name.empty())
            return;
        std::optional<int64_t> size = trueSizes.sizeOf(name);
        if (!size) {
            if (result < 0)
                return;
            size = result;
        }
        FileRow row;
        row.name = QString::fromUtf8(name.data(), qsizetype(name.size()));
        row.size = *size;
        row.sizeText = QString::number(row.size);
        row.dateText = QString::fromLatin1(buffers.date.data());
        row.typeText = TypeTextOf(row.name);
        row.icon = IconIndexForExtension(row.typeText);
        list.totalBytes += row.size;
        list.rows.push_back(std::move(row));
    };

    CallBuffers buffers;
    buffers.refill();
    // -1 from the start means no first row (nothing matched, or the first
    // entry is no listable file); the rest comes from FileFindN either way.
    // Another negative value is a file of 2 GiB or more, listed like any.
    const int32_t first = library.FileFind(patternBytes.constData(), buffers.name.data(), buffers.date.data(), mask);
    if (first != -1)
        addRow(first, buffers);
    for (;;) {
        buffers.refill();
        const int32_t result = library.FileFindN(buffers.name.data(), buffers.date.data(), mask);
        if (result == -1)
            break;
        // Any other negative value is the low half of a size of 2 GiB or
        // more; the true size decides.
        addRow(result, buffers);
    }
    return list;
}
