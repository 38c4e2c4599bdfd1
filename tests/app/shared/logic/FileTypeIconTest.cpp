/*
 * Runs a table of file names through TypeTextOf and passes each result on to
 * IconIndexForExtension, so the icon is checked on the text the first call really returned. The
 * type text starts after the first dot and keeps its case, while the icon goes by its first three
 * characters in either case, with 16 as the answer when no entry fits.
 */
#include "app/shared/logic/FileTypeIcon.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypeIcon, TypeTextAndImageOfAName)
{
    // DATA.TXT.BAK gives TXT.BAK, whose TXT selects 8, so a later extension has no say.
    const struct {
        const char16_t* name;
        const char16_t* typeText;
        int image;
    } cases[] = {
        {u"README", u"", 16},
        {u"DATA.TXT.BAK", u"TXT.BAK", 8},
        {u"setup.exe", u"exe", 4},
        {u"prog.EXE1", u"EXE1", 4},
        {u"page.HTML", u"HTML", 16},
        {u"a.com", u"com", 5},
        {u"run.Bat", u"Bat", 6},
        {u"lib.dll", u"dll", 7},
        {u"photo.jpg", u"jpg", 9},
        {u"photo.jpeg", u"jpeg", 16},   // "JPE" is no entry
        {u"pic.bmp", u"bmp", 9},
        {u"anim.gif", u"gif", 9},
        {u"icon.ico", u"ico", 9},
        {u"movie.avi", u"avi", 10},
        {u"song.mid", u"mid", 11},
        {u"track.mod", u"mod", 12},
        {u"start.wav", u"wav", 13},
        {u"secret.TPF", u"TPF", 14},
        {u"io.sys", u"sys", 15},
        {u"archive.tar.gz", u"tar.gz", 16},
        {u"name.", u"", 16},
        {u"a.tx", u"tx", 16},
        {u"x.txtfile", u"txtfile", 8},
        {u"日本語.txt", u"txt", 8},
        {u"file.テキスト", u"テキスト", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const QString type = TypeTextOf(QString::fromUtf16(c.name));
        EXPECT_EQ(type, QString::fromUtf16(c.typeText));
        EXPECT_EQ(IconIndexForExtension(type), c.image);
    }
}

}  // namespace
