/*
 * Turns a file name into the text behind its first dot, and that text into an image index through
 * a small table of three-letter heads.
 */
#include "app/shared/logic/FileTypeIcon.h"

QString TypeTextOf(const QString& name)
{
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

int IconIndexForExtension(const QString& typeText)
{
    struct Entry {
        const char16_t* head;
        int image;
    };
    static constexpr Entry table[] = {
        {u"EXE", 4}, {u"COM", 5}, {u"BAT", 6}, {u"DLL", 7}, {u"TXT", 8},  {u"JPG", 9},  {u"BMP", 9},  {u"GIF", 9},
        {u"ICO", 9}, {u"AVI", 10}, {u"MID", 11}, {u"MOD", 12}, {u"WAV", 13}, {u"TPF", 14}, {u"SYS", 15},
    };
    // A shorter type stays short, so "GZ" equals no entry and falls through to 16.
    const QString head = typeText.left(3).toUpper();
    for (const Entry& entry : table)
        if (head == QStringView(entry.head))
            return entry.image;
    return 16;
}
