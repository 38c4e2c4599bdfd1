/*
 * Checks how a map of drive letters to folders is built and what it answers. Maps come from three
 * sources: text of LETTER=FOLDER entries, a mount table, and the environment, where TAVO_DRIVES
 * decides if it is set. Those tests work on maps of their own and flatten them with describe(), so
 * one string comparison covers letters, folders, types, labels and order. The readiness tests at
 * the end ask the shared driveMap() instead, so each sets up a DriveFixture first and changes
 * drives through it or through the map itself.
 */
#include "platform/core/DriveMap.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PrintableText.h"
#include "tests/testkit/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace core;

namespace {

// One row of the parse table. The name becomes part of a GoogleTest test name, so it must be
// unique and hold only letters and digits.
struct ParseCase {
    const char* name;
    const char* text;
    // Expected drives as "L=folder,type,label" joined by ";", in letter order.
    const char* expected;
};

// Keeps the order in which drives() lists them, so a wrong order fails the comparison too. The
// type appears as its number, and an empty label still leaves its comma: "C=/home/me,3,". Nothing
// is escaped here, so a comma inside a folder shows up bare.
std::string describe(const DriveMap& map)
{
    std::string out;
    for (const Drive& d : map.drives()) {
        if (!out.empty())
            out += ";";
        out += QString(d.letter).toStdString() + "=" + d.folder + "," + std::to_string(d.type) + ","
               + d.label.toStdString();
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << testkit::printable(c.text); }

class DriveMapParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DriveMapParse, ReadsLettersFoldersTypesAndLabels)
{
    EXPECT_EQ(describe(DriveMap::parse(QString::fromUtf8(GetParam().text))), GetParam().expected) << GetParam().text;
}

// The literals double each backslash. In EscapedBackslashAndComma the parser sees
// C=/srv/back\\slash\, and reads the folder /srv/back\slash, with its final comma; no type
// follows, so the drive is fixed and the result ends in ",,3,". The label is all that follows the
// second comma, which is how "a,b" survives in H=/x,fixed,a,b.
const ParseCase parseCases[] = {
    {"ThreeDrivesWithTypesAndALabel", "C=/home/me;D=/;A=/media/me/DISK,removable,DISK",
     "A=/media/me/DISK,2,DISK;C=/home/me,3,;D=/,3,"},
    {"LowerCaseLetterAndTrailingSlash", "c=/home/me/", "C=/home/me,3,"},
    {"NetworkAndRemote", "E=/net/share,network,Share;F=/srv,remote", "E=/net/share,4,Share;F=/srv,4,"},
    {"CdRomWithABlankInItsLabel", "G=/media/cd,cdrom,CD ROM", "G=/media/cd,5,CD ROM"},
    {"TheLabelKeepsItsCommas", "H=/x,fixed,a,b", "H=/x,3,a,b"},
    {"EmptyTypeIsFixed", "H=/x,,Label", "H=/x,3,Label"},
    {"RelativeFolderLeftOut", "C=relative;D=/ok", "D=/ok,3,"},  // folder must be absolute
    {"MalformedLettersAndEntriesLeftOut", "CD=/x;1=/y;=/z;E", ""},
    {"UnknownTypeWord", "C=/x,floppy", ""},
    {"TheFirstOfALetterWins", "C=/first;C=/second", "C=/first,3,"},
    {"EmptyEntries", ";;C=/a;;", "C=/a,3,"},
    {"Empty", "", ""},
    {"LetterOutsideAscii", "Ä=/x", ""},
    // A backslash keeps a separator in the folder or the label.
    {"EscapedSeparators", "C=/srv/a\\,b;D=/srv/c\\;d,removable,L\\;x", "C=/srv/a,b,3,;D=/srv/c;d,2,L;x"},
    {"EscapedBackslashAndComma", "C=/srv/back\\\\slash\\,", "C=/srv/back\\slash,,3,"},
    {"OtherEscapesStayAsWritten", "C=/srv/keep\\x", "C=/srv/keep\\x,3,"},
};
INSTANTIATE_TEST_SUITE_P(Table, DriveMapParse, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveMapParseProblems, EachEntryLeftOutIsNamedWithItsReason)
{
    QStringList problems;
    // Eight entries: two are kept, five are reported in the order they were written, and the empty
    // one between the two semicolons is skipped without a message.
    const DriveMap map = DriveMap::parse(
        QStringLiteral("C=/ok;D=relative;E=/x,floppy;C=/again;garbage;12=/y;;F=/fine,,Label"), &problems);
    EXPECT_EQ(describe(map), "C=/ok,3,;F=/fine,3,Label");
    // Must stop the test on a mismatch, as the loop below indexes five messages.
    ASSERT_EQ(problems.size(), 5) << problems.join(u'\n').toStdString();
    const struct {
        const char* entry;
        const char* reason;
    } expected[] = {
        {"\"D=relative\"", "absolute"},
        {"\"E=/x,floppy\"", "unknown drive type \"floppy\""},
        {"\"C=/again\"", "C: is mapped already"},
        {"\"garbage\"", "LETTER=FOLDER"},
        {"\"12=/y\"", "one letter"},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(problems[i].contains(QString::fromUtf8(expected[i].entry))) << problems[i].toStdString();
        EXPECT_TRUE(problems[i].contains(QString::fromUtf8(expected[i].reason))) << problems[i].toStdString();
    }

    // The five messages from above have to go first, or the check for an empty list would say
    // nothing about this parse.
    problems.clear();
    DriveMap::parse(QStringLiteral("C=/a;D=/b,cdrom,Disc"), &problems);
    EXPECT_TRUE(problems.isEmpty());
}

TEST(DriveMapQueries, ValuesHandedOutOutliveChangesOfTheMap)
{
    DriveMap map = DriveMap::parse(QStringLiteral("C=/first,fixed,One"));
    // The result has to own its folder and label: it is read again after 23 drives were added and
    // C's folder was replaced.
    const auto before = map.find(u'C');
    const std::vector<Drive> listed = map.drives();
    // Enough new drives to move the map's own storage, then a swap.
    for (char16_t l = u'D'; l <= u'Z'; ++l)
        map.addDrive({QChar(l), "/x", DriveFixed, {}});
    map.setFolder(u'C', "/second");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->folder, "/first");
    EXPECT_EQ(before->label, QStringLiteral("One"));
    EXPECT_EQ(listed.size(), 1u);
    EXPECT_EQ(map.folder(u'c'), std::optional<std::string>("/second"));
    EXPECT_FALSE(map.folder(u'A'));
}

TEST(DriveMapDetect, HomeIsCRootIsDThenRemovableAndNetworkMounts)
{
    // Mount tables write a blank in a path as \040, which must come back as a blank in both folder
    // and label. C and D are taken by home and root, so the mounts that qualify get letters from E
    // on in table order: the stick E, the nfs share F, the CD G.
    const std::string mounts = "/dev/vda / ext4 rw 0 0\n"
                               "proc /proc proc rw 0 0\n"
                               "/dev/sdb1 /media/me/USB\\040STICK vfat rw 0 0\n"
                               "server:/export /mnt/nfs nfs4 rw 0 0\n"
                               "/dev/sr0 /run/media/me/CDROM iso9660 ro 0 0\n"
                               "/dev/sdc1 /media/me/USB\\040STICK vfat rw 0 0\n"  // mounted twice: one drive
                               "/dev/sdd1 /srv/data ext4 rw 0 0\n"                // not a desktop mount
                               "/dev/sde1 /media ext4 rw 0 0\n"                   // the parent itself is not one
                               "garbage\n";
    const DriveMap map = DriveMap::detect("/home/me", mounts);
    EXPECT_EQ(describe(map), "C=/home/me,3,;D=/,3,;E=/media/me/USB STICK,2,USB STICK;"
                             "F=/mnt/nfs,4,nfs;G=/run/media/me/CDROM,5,CDROM");
}

TEST(DriveMapDetect, StopsAtZ)
{
    std::string mounts;
    for (int i = 0; i < 40; ++i)
        mounts += "/dev/x /mnt/d" + std::to_string(i) + " vfat rw 0 0\n";
    const DriveMap map = DriveMap::detect("/root", mounts);
    // Letters are handed out from C, never A or B, which leaves 24. Home and root use two, /mnt/d0
    // to /mnt/d21 get E to Z, and the other 18 mounts get none.
    ASSERT_EQ(map.drives().size(), 26u - 2u);
    EXPECT_EQ(map.drives().back().letter, QChar(u'Z'));
}

TEST(DriveMapEnvironment, TavoDrivesOverridesTheWholeMap)
{
    const testkit::ScopedEnvironment env("TAVO_DRIVES", "Q=/tmp,removable,Q1");
    const DriveMap map = DriveMap::fromEnvironment();
    // No C or D appears: detected drives are not added to those the variable names.
    EXPECT_EQ(describe(map), "Q=/tmp,2,Q1");
}

TEST(DriveMapEnvironment, EntriesLeftOutOfTavoDrivesAreReportedOnStandardError)
{
    const testkit::ScopedEnvironment env("TAVO_DRIVES", "Q=/tmp;R=tmp;S=/tmp,floppy");
    ::testing::internal::CaptureStderr();
    const DriveMap map = DriveMap::fromEnvironment();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(describe(map), "Q=/tmp,3,");
    EXPECT_NE(errors.find("TAVO_DRIVES"), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"R=tmp\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"S=/tmp,floppy\""), std::string::npos) << errors;
    // One line for each entry left out, and none for the valid Q.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
}

TEST(DriveMapEnvironment, WithoutTavoDrivesHomeIsC)
{
    testkit::ScopedEnvironment env;
    env.unset("TAVO_DRIVES");
    env.set("HOME", "/some/home");
    const DriveMap map = DriveMap::fromEnvironment();
    // Only a lower bound, so that drives beyond C and D do not fail the test.
    ASSERT_GE(map.drives().size(), 2u);
    EXPECT_EQ(map.find(u'C')->folder, "/some/home");
    EXPECT_EQ(map.find(u'd')->folder, "/");
}

TEST(DriveMapQueries, TypeLabelAndReadiness)
{
    testkit::DriveFixture drives("CA");
    drives.setDrive(u'A', DriveRemovable, QStringLiteral("DISK1"));
    EXPECT_EQ(driveMap().driveType(u'a'), DriveRemovable);
    EXPECT_EQ(driveMap().label(u'A'), QStringLiteral("DISK1"));
    EXPECT_EQ(driveMap().driveType(u'C'), DriveFixed);
    EXPECT_EQ(driveMap().driveType(u'Q'), DriveNoRootDir);
    EXPECT_FALSE(driveMap().find(u'Q'));
    EXPECT_TRUE(driveMap().isReady(u'A'));
    EXPECT_FALSE(driveMap().isReady(u'Q'));

    // Readiness follows the disk, while letter and type belong to the drive and stay when the disk
    // is gone.
    drives.ejectDisk(u'A');
    EXPECT_FALSE(driveMap().isReady(u'A'));
    EXPECT_EQ(driveMap().driveType(u'A'), DriveRemovable);  // still a drive, just without a disk
    const std::string disk = drives.swapDisk(u'A');
    EXPECT_TRUE(driveMap().isReady(u'A'));
    // The new disk has a folder of its own, and the map must already point there.
    EXPECT_EQ(driveMap().find(u'A')->folder, disk);
}

TEST(DriveMapQueries, ReadyRootsGoByLetterAndByTypeWhenOneIsGiven)
{
    // The letters are given out of order to show that the roots come back sorted. A is missing
    // from both lists because its disk is ejected, which leaves E as the only ready removable
    // drive.
    testkit::DriveFixture drives("EBCA");
    drives.setDrive(u'A', DriveRemovable);
    drives.setDrive(u'E', DriveRemovable);
    drives.ejectDisk(u'A');
    EXPECT_EQ(driveMap().readyRoots().join(u' ').toStdString(), "B:\\ C:\\ E:\\");
    EXPECT_EQ(driveMap().readyRoots(DriveRemovable).join(u' ').toStdString(), "E:\\");
    EXPECT_TRUE(driveMap().readyRoots(DriveCdRom).isEmpty());
}

TEST(DriveMapQueries, AFileIsNotAReadyDrive)
{
    testkit::DriveFixture drives("C");
    drives.build({"C:\\file=x"});
    // The path exists but is a regular file, so a readiness check that looked only for existence
    // would wrongly say yes.
    driveMap().setFolder(u'B', drives.native("C:\\file"));
    EXPECT_FALSE(driveMap().isReady(u'B'));
}

}  // namespace
