/*
 * Maps a font name used in a design to a list of families, best first, and builds a QFont from
 * that list. Qt tries the families in order, so a missing one falls through to the next.
 */
#include "Fonts.h"

namespace ui {

namespace {

struct FontRule {
    const char* designName;   // in NFKC form, compared without case
    const char* families;     // ';' separated, best first
};

// Liberation and DejaVu are used when installed; the Noto CJK faces always are.
constexpr FontRule kRules[] = {
    {"ms ゴシック", "Noto Sans Mono CJK JP;Noto Sans CJK JP;monospace"},
    {"ms gothic", "Noto Sans Mono CJK JP;Noto Sans CJK JP;monospace"},
    {"ms pゴシック", "Noto Sans CJK JP;sans-serif"},
    {"ms pgothic", "Noto Sans CJK JP;sans-serif"},
    {"ms ui gothic", "Noto Sans CJK JP;sans-serif"},
    {"ms 明朝", "Noto Serif CJK JP;serif"},
    {"ms mincho", "Noto Serif CJK JP;serif"},
    {"ms p明朝", "Noto Serif CJK JP;serif"},
    {"ms pmincho", "Noto Serif CJK JP;serif"},
    {"times new roman", "Liberation Serif;DejaVu Serif;Noto Serif CJK JP;serif"},
    {"arial", "Liberation Sans;DejaVu Sans;Noto Sans CJK JP;sans-serif"},
    {"ms sans serif", "Noto Sans CJK JP;sans-serif"},
    {"system", "Noto Sans CJK JP;sans-serif"},
    {"courier new", "Liberation Mono;DejaVu Sans Mono;Noto Sans Mono CJK JP;monospace"},
};

}  // namespace

QStringList Fonts::familiesFor(const QString& designName)
{
    const QString wanted = designName.normalized(QString::NormalizationForm_KC).simplified().toCaseFolded();
    for (const auto& rule : kRules) {
        if (wanted == QString::fromUtf8(rule.designName).toCaseFolded())
            return QString::fromUtf8(rule.families).split(u';');
    }
    // A name without a rule is tried as given, ahead of the general fallbacks; a blank name leaves
    // only the fallbacks.
    QStringList families;
    if (!designName.trimmed().isEmpty())
        families << designName.trimmed();
    families << QStringLiteral("Noto Sans CJK JP") << QStringLiteral("sans-serif");
    return families;
}

QFont Fonts::font(const QString& designName, double points, bool bold, bool italic, bool underline)
{
    QFont f;
    f.setFamilies(familiesFor(designName));
    // Qt accepts only sizes above zero, so zero or less keeps the default font's size.
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

}  // namespace ui
