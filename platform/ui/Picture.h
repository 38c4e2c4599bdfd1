#pragma once
// A picture: the Picture of an image or picture box, an icon of an image
// list, a drag icon. Copies share the pixels; two copies compare equal, so a
// window can ask whether a control's drag icon is the no-drop icon.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ui {

class Picture {
public:
    Picture() = default;
    explicit Picture(QPixmap pixmap);
    explicit Picture(const QIcon& icon, int size = 32);

    // From an image file on disk (a Linux path); a null picture when unreadable.
    static Picture fromFile(const QString& nativePath);
    // The desktop's icon for a file (icon preview, launcher entries).
    static Picture fileIcon(const QString& nativePath, int size = 32);
    // A plain square of one colour, for placeholders and tests.
    static Picture filled(int width, int height, const QColor& color);

    bool isNull() const { return pixmap_.isNull(); }
    const QPixmap& pixmap() const { return pixmap_; }
    QIcon icon() const;
    int width() const { return pixmap_.width(); }
    int height() const { return pixmap_.height(); }

    bool operator==(const Picture& other) const;
    bool operator!=(const Picture& other) const { return !(*this == other); }

private:
    QPixmap pixmap_;
};

}  // namespace ui
