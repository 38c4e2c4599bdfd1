#include "app/main/logic/SubFolderNames.h"

#include "app/fileops/trash/TrashFolder.h"

#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/FileService.h"

#include <array>

namespace {

// 512 NUL bytes as the trees hand them over, and one spare NUL so that a
// name filling the buffer still ends.
struct NameBuffer {
    std::array<char, 513> bytes{};
    char* data()
    {
        bytes.fill('\0');
        return bytes.data();
    }
    QString text() const { return QString::fromUtf8(bytes.data()); }
};

bool isRecycledName(const QString& name)
{
    return name.left(8) == QLatin1String("RECYCLED");
}

QByteArray patternOf(const QString& folderPrefix)
{
    return (folderPrefix + QStringLiteral("*.*")).toUtf8();
}

}  // namespace

std::optional<QStringList> ReadSubFolderNames(const QString& folderPrefix)
{
    return ReadSubFolderNames(folderPrefix, FshelpLibrary::instance());
}

std::optional<QStringList> ReadSubFolderNames(const QString& folderPrefix, FshelpLibrary& library)
{
    NameBuffer buffer;
    QStringList names;
    auto take = [&](int32_t result) {
        if (result == 1) {
            const QString name = buffer.text();
            if (!name.isEmpty() && !isRecycledName(name))
                names.append(name);
        }
    };
    const int32_t first = library.DirFind(patternOf(folderPrefix).constData(), buffer.data());
    if (first == -1)
        return std::nullopt;
    take(first);
    for (;;) {
        const int32_t next = library.DirFindN(buffer.data());
        if (next != 1)
            break;   // 0: the library has closed the search
        take(next);
    }
    return names;
}

SubFolderProbe ProbeSubFolder(const QString& folderPrefix)
{
    return ProbeSubFolder(folderPrefix, FshelpLibrary::instance());
}

SubFolderProbe ProbeSubFolder(const QString& folderPrefix, FshelpLibrary& library)
{
    NameBuffer buffer;
    int32_t result = library.DirFind(patternOf(folderPrefix).constData(), buffer.data());
    if (result == -1) {
        // The library does not say why; the file service does.
        core::Error why;
        const bool refused = !core::canListFolder(folderPrefix, &why) && why.code == core::FsError::AccessDenied;
        return refused ? SubFolderProbe::Unreadable : SubFolderProbe::CannotStart;
    }
    while (result == 0) {
        result = library.DirFindN(buffer.data());
        if (result != 1)
            return SubFolderProbe::None;   // the library has closed the search
    }
    library.DirFindKill();
    return SubFolderProbe::Found;
}

int FolderNodeImage(const QString& name)
{
    return trash::showsTrashImage(name) ? 22 : 1;
}
