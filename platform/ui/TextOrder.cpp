#include "TextOrder.h"

#include <algorithm>

namespace ui {

namespace {

char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// Qt's case-insensitive order, with the ASCII prefix of the two texts
// compared here: a long list's sort check compares mostly ASCII names.
int compareWithoutCase(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t ca = pa[i], cb = pb[i];
        if (ca >= 0x80 || cb >= 0x80)
            return QStringView(a).mid(i).compare(QStringView(b).mid(i), Qt::CaseInsensitive);
        const char16_t fa = foldAscii(ca), fb = foldAscii(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

int compareText(const QString& a, const QString& b)
{
    const int c = compareWithoutCase(a, b);
    if (c != 0)
        return c;
    return QString::compare(a, b, Qt::CaseSensitive);
}

QString foldKey(const QString& key) { return key.toCaseFolded(); }

}  // namespace ui
