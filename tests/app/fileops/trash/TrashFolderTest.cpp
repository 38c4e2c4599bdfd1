#include "app/fileops/trash/TrashFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(TrashFolder, EachDriveHasItsOwnAtTheRoot)
{
    EXPECT_EQ(trash::folderOf(u'C'), QStringLiteral("C:\\TRASHQVL"));
    EXPECT_EQ(trash::folderOf(u'a'), QStringLiteral("a:\\TRASHQVL"));
}

TEST(TrashFolder, ThePathMustHaveTheTrashFolderAsItsFirstWholeComponent)
{
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\TRASHQVL", true},
        {"C:\\TRASHQVL\\", true},
        {"c:\\TRASHQVL\\old\\file.txt", true},
        {"C:\\x\\..\\TRASHQVL\\a", true},      // resolved before it is compared
        {"C:\\TRASHQVL2\\a", false},           // a longer name is another folder
        {"C:\\TRASHQVLX", false},
        {"C:\\TRASH", false},
        {"C:\\trashqvl\\a", false},            // names are case-sensitive
        {"C:\\x\\TRASHQVL\\a", false},         // only at the root of a drive
        {"C:\\TRASHQVL\\..\\a", false},
        {"C:", false},
        {"C:\\", false},
        {"", false},
        {"TRASHQVL\\a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trash::isInside(QString::fromUtf8(c.path)), c.inside) << c.path;
}

TEST(TrashFolder, TheNameIsTheWholeNameButThePictureGoesToEveryNameBeginningWithIt)
{
    const struct {
        const char* name;
        bool isName;
        bool picture;
    } cases[] = {{"TRASHQVL", true, true}, {"TRASHQVL2", false, true}, {"TrashQVL", false, false},
                 {"TRASHQV", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(trash::isFolderName(QString::fromUtf8(c.name)), c.isName) << c.name;
        EXPECT_EQ(trash::showsTrashImage(QString::fromUtf8(c.name)), c.picture) << c.name;
    }
}

}  // namespace
