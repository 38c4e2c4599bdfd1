#pragma once
// The windows name Windows fonts; this maps them onto fonts a Debian desktop
// has (fonts-noto-cjk): the Gothic fixed-pitch face onto Noto Sans Mono CJK
// JP, the proportional one onto Noto Sans CJK JP, serif faces onto a serif.
#include <QFont>
#include <QString>
#include <QStringList>

namespace ui {

class Fonts {
public:
    // The families to try, best first, for a font name of the designs.
    static QStringList familiesFor(const QString& designName);
    // A font for a design name and size in points.
    static QFont font(const QString& designName, double points, bool bold = false, bool italic = false,
                      bool underline = false);
};

}  // namespace ui
