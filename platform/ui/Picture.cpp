/*
 * Builds pictures from pixmaps, icons, files or a plain colour, and gives a null picture when a
 * file cannot be loaded or has no icon.
 */
#include "Picture.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace ui {

Picture::Picture(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}

Picture::Picture(const QIcon& icon, int size) : pixmap_(icon.pixmap(size, size)) {}

Picture Picture::fromFile(const QString& nativePath)
{
    QPixmap p;
    if (!p.load(nativePath))
        return {};
    return Picture(p);
}

Picture Picture::fileIcon(const QString& nativePath, int size)
{
    QFileIconProvider provider;
    const QIcon icon = provider.icon(QFileInfo(nativePath));
    if (icon.isNull())
        return {};
    return Picture(icon, size);
}

Picture Picture::filled(int width, int height, const QColor& color)
{
    QPixmap p(width, height);
    p.fill(color);
    return Picture(p);
}

QIcon Picture::icon() const { return isNull() ? QIcon() : QIcon(pixmap_); }

// Compares identity, not pixels: copies share a cache key, but loading the same file twice gives
// two unequal pictures. Null pictures equal each other.
bool Picture::operator==(const Picture& other) const
{
    if (isNull() || other.isNull())
        return isNull() == other.isNull();
    return pixmap_.cacheKey() == other.pixmap_.cacheKey();
}

}  // namespace ui
