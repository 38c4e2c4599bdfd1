#include "BreakableText.h"

#include <QTextBoundaryFinder>

namespace ui {

namespace {

// Longer than this many characters, a run without a break between its
// letters may break after any of them (a long name, a path without blanks).
constexpr int LongRun = 20;
const QChar BreakHere(0x200B);  // zero width space: a break, never drawn

QString breakableRun(const QString& run)
{
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, run);
    int count = 0;
    while (letters.toNextBoundary() != -1)
        ++count;
    if (count <= LongRun)
        return run;
    QString out;
    out.reserve(run.size() * 2);
    letters.toStart();
    for (qsizetype from = 0, to; (to = letters.toNextBoundary()) != -1; from = to) {
        if (from > 0)
            out += BreakHere;
        out += QStringView(run).sliced(from, to - from);
    }
    return out;
}

}  // namespace

QString breakableText(const QString& text)
{
    QString out;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype from = 0, to; (to = breaks.toNextBoundary()) != -1; from = to)
        out += breakableRun(text.sliced(from, to - from));
    return out;
}

}  // namespace ui
