#include "platform/core/DriveMap.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PrintableText.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

struct ParseCase {
    const char* text;
    // Expected drives as "L=folder,type,label" joined by ";", in letter order.
    const char* expected;
};

std::string describe(const DriveMap& map)
{
    std::string out;
    for (const Drive& d : map.drives()) {
        if (!out.empty()) out += ";";
        out += QString(d.letter).toStdString() + "=" + d.folder + "," + std::to_string(d.type) + ","
               + d.label.toStdString();
    }
    return out;
}

void PrintTo(const ParseCase& c, std::ostream* os) { *os << testkit::printable(c.text); }

class DriveMapParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DriveMapParse, ReadsLettersFoldersTypesAndLabels)
{
    EXPECT_EQ(describe(DriveMap::parse(QString::fromUtf8(GetParam().text))), GetParam().expected)
        << GetParam().text;
}

const ParseCase parseCases[] = {
    {"C=/home/me;D=/;A=/media/me/DISK,removable,DISK", "A=/media/me/DISK,2,DISK;C=/home/me,3,;D=/,3,"},
    {"c=/home/me/", "C=/home/me,3,"},                                 // lower-case letter, trailing slash
    {"E=/net/share,network,Share;F=/srv,remote", "E=/net/share,4,Share;F=/srv,4,"},
    {"G=/media/cd,cdrom,CD ROM", "G=/media/cd,5,CD ROM"},
    {"H=/x,fixed,a,b", "H=/x,3,a,b"},                                  // the label keeps its commas
    {"H=/x,,Label", "H=/x,3,Label"},                                   // empty type: fixed
    {"C=relative;D=/ok", "D=/ok,3,"},                                  // folder must be absolute
    {"CD=/x;1=/y;=/z;E", ""},                                          // malformed letters and entries
    {"C=/x,floppy", ""},                                               // unknown type word
    {"C=/first;C=/second", "C=/first,3,"},                             // the first of a letter wins
    {";;C=/a;;", "C=/a,3,"},
    {"", ""},
    {"Ä=/x", ""},
};
INSTANTIATE_TEST_SUITE_P(Table, DriveMapParse, ::testing::ValuesIn(parseCases));

TEST(DriveMapDetect, HomeIsCRootIsDThenRemovableAndNetworkMounts)
{
    const std::string mounts =
        "/dev/vda / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/me/USB\\040STICK vfat rw 0 0\n"
        "server:/export /mnt/nfs nfs4 rw 0 0\n"
        "/dev/sr0 /run/media/me/CDROM iso9660 ro 0 0\n"
        "/dev/sdc1 /media/me/USB\\040STICK vfat rw 0 0\n"   // mounted twice: one drive
        "/dev/sdd1 /srv/data ext4 rw 0 0\n"                  // not a desktop mount
        "/dev/sde1 /media ext4 rw 0 0\n"                     // the parent itself is not one
        "garbage\n";
    const DriveMap map = DriveMap::detect("/home/me", mounts);
    EXPECT_EQ(describe(map), "C=/home/me,3,;D=/,3,;E=/media/me/USB STICK,2,USB STICK;"
                             "F=/mnt/nfs,4,nfs;G=/run/media/me/CDROM,5,CDROM");
}

TEST(DriveMapDetect, StopsAtZ)
{
    std::string mounts;
    for (int i = 0; i < 40; ++i) mounts += "/dev/x /mnt/d" + std::to_string(i) + " vfat rw 0 0\n";
    const DriveMap map = DriveMap::detect("/root", mounts);
    ASSERT_EQ(map.drives().size(), 26u - 2u);
    EXPECT_EQ(map.drives().back().letter, QChar(u'Z'));
}

TEST(DriveMapEnvironment, TavoDrivesOverridesTheWholeMap)
{
    qputenv("TAVO_DRIVES", "Q=/tmp,removable,Q1");
    const DriveMap map = DriveMap::fromEnvironment();
    qunsetenv("TAVO_DRIVES");
    EXPECT_EQ(describe(map), "Q=/tmp,2,Q1");
}

TEST(DriveMapEnvironment, WithoutTavoDrivesHomeIsC)
{
    qunsetenv("TAVO_DRIVES");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", "/some/home");
    const DriveMap map = DriveMap::fromEnvironment();
    qputenv("HOME", oldHome);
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
    EXPECT_EQ(driveMap().find(u'Q'), nullptr);
    EXPECT_TRUE(driveMap().isReady(u'A'));
    EXPECT_FALSE(driveMap().isReady(u'Q'));

    drives.ejectDisk(u'A');
    EXPECT_FALSE(driveMap().isReady(u'A'));
    EXPECT_EQ(driveMap().driveType(u'A'), DriveRemovable);   // still a drive, just without a disk
    const std::string disk = drives.swapDisk(u'A');
    EXPECT_TRUE(driveMap().isReady(u'A'));
    EXPECT_EQ(driveMap().find(u'A')->folder, disk);
}

TEST(DriveMapQueries, AFileIsNotAReadyDrive)
{
    testkit::DriveFixture drives("C");
    drives.build({"C:\\file=x"});
    driveMap().setFolder(u'B', drives.native("C:\\file"));
    EXPECT_FALSE(driveMap().isReady(u'B'));
}

}  // namespace
