/*
 * Finds a 32-pixel picture for each program path. A path is converted to its native form, looked
 * up in an index of desktop entries, and the icon value found there is resolved to an image file
 * or a theme icon. Each step that fails yields a null picture instead of an error, so one bad path
 * leaves the others in a batch unaffected.
 */
#include "DesktopLauncherIcons.h"

#include "platform/core/DesktopEntryIndex.h"
#include "platform/core/ProgramPath.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <sys/stat.h>

namespace {

constexpr int IconPixels = 32;

// Exactly 32 × 32: a smaller or oblong icon is centred, a larger one scaled down.
ui::Picture squared(const QPixmap& source)
{
    if (source.isNull())
        return {};
    if (source.size() == QSize(IconPixels, IconPixels))
        return ui::Picture(source);
    // The longer side decides the scale: a 64 × 16 source becomes 32 × 8 and is then drawn at (0,
    // 12).
    const QPixmap scaled = source.width() > IconPixels || source.height() > IconPixels
                               ? source.scaled(IconPixels, IconPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               : source;
    QPixmap square(IconPixels, IconPixels);
    // A new QPixmap has undefined content, so the border around a smaller icon must be cleared
    // first.
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.drawPixmap((IconPixels - scaled.width()) / 2, (IconPixels - scaled.height()) / 2, scaled);
    p.end();
    return ui::Picture(square);
}

// An icon file is small; a FIFO or device named by an entry would never end the read.
constexpr off_t MaxIconFileBytes = 8 * 1024 * 1024;

ui::Picture fromImageFile(const QString& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is accepted; the checks have to
    // come before load, which opens the file.
    if (::stat(path.toUtf8().constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxIconFileBytes)
        return {};
    QPixmap pm;
    if (!pm.load(path))
        return {};
    return squared(pm);
}

ui::Picture fromTheme(const QString& name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return {};
    // QIcon may return a smaller pixmap than asked for; squared centres it.
    return squared(icon.pixmap(QSize(IconPixels, IconPixels)));
}

}  // namespace

DesktopLauncherIcons::DesktopLauncherIcons(Folders folders) : folders_(std::move(folders)) {}

ui::Picture DesktopLauncherIcons::extractIcon(const QString& programPath)
{
    // front() relies on extractIcons returning one picture per path, null ones included.
    return extractIcons(QStringList{programPath}).front();
}

std::vector<ui::Picture> DesktopLauncherIcons::extractIcons(const QStringList& programPaths)
{
    ++builds_;
    // The index lives for this call only, so entries changed on disk are seen at the next one.
    // Asking for many icons through extractIcon rebuilds it every time.
    const core::DesktopEntryIndex index(folders_ ? folders_() : core::applicationFolders());
    std::vector<ui::Picture> all;
    all.reserve(size_t(programPaths.size()));
    for (const QString& p : programPaths)
        all.push_back(iconOf(p, index));
    return all;
}

ui::Picture DesktopLauncherIcons::iconOf(const QString& programPath, const core::DesktopEntryIndex& index) const
{
    const std::optional<std::string> native = core::toNative(programPath);
    if (!native)
        return {};
    return iconPicture(core::desktopIconOf(*native, index));
}

ui::Picture DesktopLauncherIcons::iconPicture(const QString& iconValue)
{
    if (iconValue.isEmpty())
        return {};
    if (iconValue.startsWith(u'/'))
        return fromImageFile(iconValue);
    // The full name goes first, so a theme icon whose name really ends in an extension wins over
    // the shortened one.
    if (ui::Picture themed = fromTheme(iconValue); !themed.isNull())
        return themed;
    // Names are written without an extension; some entries carry one all the same.
    QString bare = iconValue;
    for (const char* ext : {".png", ".svg", ".xpm"}) {
        // The test looks at iconValue, not bare, so at most one extension is cut: "app.png"
        // becomes "app".
        if (iconValue.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            bare.chop(int(qstrlen(ext)));
            if (ui::Picture themed = fromTheme(bare); !themed.isNull())
                return themed;
        }
    }
    // A value of just ".png" leaves nothing to look up, and a slash would lead out of the pixmaps
    // folder.
    if (bare.isEmpty() || bare.contains(u'/'))
        return {};
    // The old place for application icons outside every theme.
    for (const std::string& data : core::dataFolders())
        for (const char* ext : {".png", ".svg", ".xpm"})
            if (ui::Picture pm = fromImageFile(QString::fromStdString(data) + QStringLiteral("/pixmaps/") + bare +
                                               QLatin1String(ext));
                !pm.isNull())
                return pm;
    return {};
}
