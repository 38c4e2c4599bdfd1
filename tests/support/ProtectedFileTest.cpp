// Protected files: the exports through the binder, and the writer and
// reader directly with tiny blocks so that every block border is crossed.
#include "app/fshelpbind/FshelpLibrary.h"
#include "ProtectedFileFormat.h"
#include "ProtectedFileReader.h"
#include "ProtectedFileWriter.h"
#include "Unsubstituted.h"

#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PatternBytes.h"
#include "tests/testkit/SourceChange.h"
#include "tests/testkit/TemporaryNames.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace fshelp::protectedfile;
using namespace std::string_literals;

// Turns plain files on a test drive C into protected files and back, and checks bytes, folder
// listings and result codes. AngoGo writes a 50-byte header followed by a reordered, substituted
// body; UnAngoGo works out the output name from the protected file's own name and the extension
// stored in the header. Between the two steps a test usually deletes or overwrites the plain file,
// so that leftover content cannot pass for a restored one. The library instance and the fault
// injector are shared by the whole process, so a test that arms a fault clears it before going on.
// Result codes depend on the direction: 5 is a refused size when protecting, but a failure in the
// first half when restoring.
FshelpLibrary& lib()
{
    return FshelpLibrary::instance();
}

// Puts a blank before the number, so 1000 becomes " 1000", the same form as the " 32" attribute
// text used throughout.
std::string sizeText(size_t n)
{
    return " " + std::to_string(n);
}

// Base of the suites here, with a drive C set up anew for each test. Tests that loop over cases
// often create a second fixture for C inside the loop, so that files from one case cannot
// influence the next.
class Protected : public ::testing::Test {
protected:
    // Protects C:\p\<name>.<ext> with the given content; the result code.
    int32_t protect(const std::string& plain, const QString& plainPath = "C:\\p\\doc.txt",
                    const QString& target = "C:\\p\\doc.TPF", const char* ext = "txt", const char* password = "pw",
                    const char* attr = " 32")
    {
        // The plain file has to exist before the call, because the export reads it by path. The
        // count passed along is the true length here; wrong counts have a test of their own.
        drives.write(plainPath, plain);
        return lib().AngoGo(plainPath.toUtf8().constData(), target.toUtf8().constData(), ext, attr,
                            sizeText(plain.size()).c_str(), password);
    }

    testkit::DriveFixture drives{"C"};
};

TEST_F(Protected, BodyOrderTable)
{
    // Shows the body order with readable letters. Even body offsets hold the plain text from its
    // start; odd offsets hold the first byte again and then the text backwards from its end. For
    // ABCDE the even offsets 0, 2, 4 give A, B, C and the odd offsets 1, 3, 5 give A, E, D, which
    // interleave to AABECD. An empty file still has a body of one zero byte.
    const struct {
        std::string plain;
        std::string order;
    } cases[] = {
        {"", "\0"s},
        {"A", "AA"},
        {"AB", "AAB"},
        {"ABCD", "AABDC"},
        {"ABCDE", "AABECD"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(protect(c.plain), 0) << c.plain;
        const auto file = drives.read("C:\\p\\doc.TPF");
        ASSERT_TRUE(file);
        // 50 header bytes plus a body one byte longer than the plain text, so ABCDE gives 50 + 6 =
        // 56.
        ASSERT_EQ(file->size(), 51 + c.plain.size());
        EXPECT_EQ(file->substr(2, 17), "TAVOPROTECTEDFILE");
        // The extension field starts at offset 20; three bytes of text are followed by a zero
        // byte.
        EXPECT_EQ(file->substr(20, 4), "txt\0"s);
        // Undoes the byte substitution first, so that only the order is compared with the table.
        EXPECT_EQ(unsubstituted(file->substr(50)), c.order) << c.plain;
        // Without this overwrite a restore that did nothing would still find the right content in
        // place.
        drives.write("C:\\p\\doc.txt", "something else");
        EXPECT_EQ(lib().UnAngoGo("C:\\p\\doc.TPF", "pw"), 0);
        EXPECT_EQ(drives.read("C:\\p\\doc.txt"), c.plain);
    }
}

TEST_F(Protected, RoundTripsAroundTheOldBufferSizes)
{
    // The size doubles as the pattern's seed, so the neighbouring sizes are not all tested with
    // one and the same pattern.
    for (size_t n : {248, 249, 250, 251, 10000}) {
        const std::string plain = testkit::patternBytes(n, static_cast<unsigned>(n));
        ASSERT_EQ(protect(plain), 0) << n;
        EXPECT_EQ(drives.read("C:\\p\\doc.TPF")->size(), 51 + n);
        // Protecting must leave its source in place; the test then removes it itself, so the next
        // read can only see what the restore wrote.
        ASSERT_TRUE(drives.exists("C:\\p\\doc.txt"));
        ASSERT_EQ(::unlink(drives.native("C:\\p\\doc.txt").c_str()), 0);
        EXPECT_EQ(lib().UnAngoGo("C:\\p\\doc.TPF", "pw"), 0) << n;
        EXPECT_EQ(drives.read("C:\\p\\doc.txt"), plain) << n;
    }
}

TEST_F(Protected, LargeFileCrossesManyBlocks)
{
    // The total of 5255225 bytes is odd, so with any even block size the last block is a partial
    // one.
    const std::string plain = testkit::patternBytes(5 * 1024 * 1024 + 12345, 7);
    ASSERT_EQ(protect(plain, "C:\\p\\big.bin", "C:\\p\\big.TPF", "bin"), 0);
    const auto file = drives.read("C:\\p\\big.TPF");
    ASSERT_TRUE(file);
    // Compares the whole body with the reference built in memory. A round trip alone would miss a
    // mistake that writer and reader make alike.
    EXPECT_EQ(file->substr(50), scrambledBody(plain));
    ASSERT_EQ(::unlink(drives.native("C:\\p\\big.bin").c_str()), 0);
    EXPECT_EQ(lib().UnAngoGo("C:\\p\\big.TPF", "pw"), 0);
    EXPECT_EQ(drives.read("C:\\p\\big.bin"), plain);
}

// Every size up to a few blocks, with blocks of a few bytes: each border
// of the front, back and middle handling is met.
TEST_F(Protected, TinyBlocksAgreeWithTheReferenceBody)
{
    // Block size 1 puts a border at every byte, while 140 bytes still span several blocks of 40.
    // The size and the block both go into the seed: n = 2 with block 7 gives 2 * 31 + 7 = 69.
    for (int64_t block : {1, 2, 3, 7, 16, 17, 40}) {
        for (size_t n = 0; n <= 140; ++n) {
            const std::string plain = testkit::patternBytes(n, static_cast<unsigned>(n * 31 + block));
            drives.write("C:\\t\\f.dat", plain);
            fshelp::ProtectedFileWriter writer;
            // The block size must not show in the result: the same plain text has to give the same
            // body for every value in the list.
            writer.setBlockBytes(block);
            ASSERT_EQ(writer.write("C:\\t\\f.dat", "C:\\t\\f.TPF", "dat", " 32", "k"), 0);
            ASSERT_EQ(drives.read("C:\\t\\f.TPF")->substr(50), scrambledBody(plain)) << n << " / " << block;
            // Empties the plain file so that the comparison below depends on the restore.
            drives.write("C:\\t\\f.dat", "");
            fshelp::ProtectedFileReader reader;
            reader.setBlockBytes(block);
            ASSERT_EQ(reader.restore("C:\\t\\f.TPF", "k"), 0);
            ASSERT_EQ(drives.read("C:\\t\\f.dat"), plain) << n << " / " << block;
        }
    }
}

TEST_F(Protected, PasswordsTable)
{
    // The limit is nine bytes, not nine characters: three kana take 3 * 3 = 9 bytes and pass, five
    // take 15 and are refused with 6. A wrong password gives 7, and case, a missing character and
    // an extra one all count as wrong. An empty password is valid, but then only the empty one
    // opens the file.
    const struct {
        const char* written;
        int32_t writeResult;
        const char* given;
        int32_t restoreResult;
    } cases[] = {
        {"secret", 0, "secret", 0},
        {"secret", 0, "Secret", 7},
        {"secret", 0, "secre", 7},
        {"secret", 0, "secret1", 7},
        {"", 0, "", 0},
        {"", 0, "x", 7},
        {"123456789", 0, "123456789", 0},
        {"パスワ", 0, "パスワ", 0},            // nine UTF-8 bytes
        {"1234567890", 6, nullptr, 0},        // ten bytes: refused
        {"パスワード", 6, nullptr, 0},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        fresh.write("C:\\p\\doc.txt", "contents");
        EXPECT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", " 8", c.written), c.writeResult)
            << c.written;
        // A refused password must not leave a target behind. Leaving the case here also keeps the
        // null password of these rows from reaching UnAngoGo.
        if (c.writeResult != 0) {
            EXPECT_FALSE(fresh.exists("C:\\p\\doc.TPF"));
            continue;
        }
        ASSERT_EQ(::unlink(fresh.native("C:\\p\\doc.txt").c_str()), 0);
        EXPECT_EQ(lib().UnAngoGo("C:\\p\\doc.TPF", c.given), c.restoreResult) << c.written << " / " << c.given;
        // After a wrong password the plain file must not appear at all, not even empty or partly
        // decoded.
        EXPECT_EQ(fresh.exists("C:\\p\\doc.txt"), c.restoreResult == 0);
    }
}

TEST_F(Protected, RestoredNamesTable)
{
    // The restored name is the protected name up to its dot plus the stored extension, which keeps
    // at most three bytes. So html comes back as htm, B.TXT after "A." gives A.B.T, and テキスト keeps
    // only テ, whose UTF-8 form is exactly three bytes. A dot in a folder name plays no part, and
    // an empty extension leaves the name ending in its dot.
    const struct {
        QString plainPath;
        QString protectedPath;
        const char* ext;
        QString restoredPath;
    } cases[] = {
        {"C:\\p\\page.html", "C:\\p\\page.TPF", "html", "C:\\p\\page.htm"},
        {"C:\\p\\A.B.TXT", "C:\\p\\A.TPF", "B.TXT", "C:\\p\\A.B.T"},
        {"C:\\MY.DIR\\REPORT.DOC", "C:\\MY.DIR\\REPORT.TPF", "DOC", "C:\\MY.DIR\\REPORT.DOC"},
        {"C:\\p\\x.c", "C:\\p\\x.TPF", "c", "C:\\p\\x.c"},
        {"C:\\p\\memo.テキスト", "C:\\p\\memo.TPF", "テキスト", "C:\\p\\memo.テ"},
        {"C:\\p\\dot.", "C:\\p\\dot.TPF", "", "C:\\p\\dot."},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        const std::string plain = testkit::patternBytes(300, 3);
        fresh.write(c.plainPath, plain);
        ASSERT_EQ(lib().AngoGo(c.plainPath.toUtf8().constData(), c.protectedPath.toUtf8().constData(), c.ext,
                               " 32", " 300", "pw"),
                  0)
            << c.plainPath.toStdString();
        ASSERT_EQ(::unlink(fresh.native(c.plainPath).c_str()), 0);
        EXPECT_EQ(lib().UnAngoGo(c.protectedPath.toUtf8().constData(), "pw"), 0) << c.plainPath.toStdString();
        // Reads under the expected name, which may differ from the original one, so this checks
        // name and content together.
        EXPECT_EQ(fresh.read(c.restoredPath), plain) << c.restoredPath.toStdString();
    }
}

TEST_F(Protected, RestoreReplacesAnExistingFile)
{
    ASSERT_EQ(protect("new contents"), 0);
    // The old text is longer than the new one, so a restore that wrote over it without cutting it
    // off would leave a visible tail.
    drives.write("C:\\p\\doc.txt", "old contents that are longer");
    EXPECT_EQ(lib().UnAngoGo("C:\\p\\doc.TPF", "pw"), 0);
    EXPECT_EQ(drives.read("C:\\p\\doc.txt"), "new contents");
}

TEST_F(Protected, NameWithoutADotRestoresNothing)
{
    ASSERT_EQ(protect("abc"), 0);
    const std::string protectedBytes = *drives.read("C:\\p\\doc.TPF");
    // Copies the bytes of a valid protected file, so the missing dot is the only possible reason
    // for the refusal. With no dot there is no place to put the stored extension, and the result
    // is 2, as for an output that cannot be created.
    drives.write("C:\\q\\NODOT", protectedBytes);
    EXPECT_EQ(lib().UnAngoGo("C:\\q\\NODOT", "pw"), 2);
    EXPECT_EQ(drives.names("C:\\q"), std::vector<std::string>{"NODOT"});
    EXPECT_EQ(drives.read("C:\\q\\NODOT"), protectedBytes);
}

TEST_F(Protected, StoredExtensionMustBeANamePart)
{
    // Separators, a colon, a control character and a cut-off UTF-8 sequence must not get into a
    // file name. The literal "\x01" "ab" is split because a hex escape takes in all hex digits
    // that follow it, so "\x01ab" would be read as one escape.
    for (const std::string& ext : {"a/b"s, "a:b"s, "\\x"s, "\x01" "ab"s, "\xE3\x83"s}) {
        testkit::DriveFixture fresh("C");
        const auto header = buildHeader(ext, " 32", " 3", "pw");
        // The size field of 3 agrees with the body of "abc" and the password is right, so only the
        // extension can cause the 2.
        fresh.write("C:\\q\\x.TPF", std::string(header.data(), header.size()) + scrambledBody("abc"));
        EXPECT_EQ(lib().UnAngoGo("C:\\q\\x.TPF", "pw"), 2) << ext;
        EXPECT_EQ(fresh.names("C:\\q"), std::vector<std::string>{"x.TPF"}) << ext;
    }
}

TEST_F(Protected, ShortFilesAreFoundOutBeforeAnythingIsCreated)
{
    // Eleven bytes: the first half is body offsets 0 to 10, the second the
    // odd offsets up to 11.
    const std::string plain = "0123456789A";
    ASSERT_EQ(protect(plain, "C:\\p\\doc.txt"), 0);
    const std::string whole = *drives.read("C:\\p\\doc.TPF");
    drives.write("C:\\p\\doc.txt", "keep me");
    // Eleven plain bytes give a body of twelve, so the whole file has 62. Cut to 61 it lacks
    // offset 11, an odd one, and fails in the second half with 6. Cut to 60 it also lacks offset
    // 10, the last even one, and already fails in the first half with 5.
    const struct {
        size_t length;
        int32_t result;
    } cases[] = {
        {20, 5},        // not even a header
        {50, 5},        // no body
        {50 + 11, 6},   // the first half is there, the last byte is not
        {50 + 10, 5},   // the first half's last byte (offset 10) is missing
        {50 + 12, 0},
    };
    // The order matters: the complete file has to come last, because it replaces the "keep me"
    // text that the earlier cases expect to find untouched.
    for (const auto& c : cases) {
        drives.write("C:\\p\\doc.TPF", whole.substr(0, c.length));
        EXPECT_EQ(lib().UnAngoGo("C:\\p\\doc.TPF", "pw"), c.result) << c.length;
        EXPECT_EQ(drives.read("C:\\p\\doc.txt"), c.result == 0 ? plain : "keep me") << c.length;
    }
}

// A size field that another, shorter file's header brought along: the body
// holds more than the size plus one byte, so nothing is restored from it.
TEST_F(Protected, ABodyOtherThanTheSizeFieldSaysIsRefusedBeforeAnythingIsWritten)
{
    const std::string plain = testkit::patternBytes(1000, 3);
    ASSERT_EQ(protect(plain), 0);
    const std::string body = drives.read("C:\\p\\doc.TPF")->substr(kHeaderBytes);
    // A body must be one byte longer than the size field says. 1001 bytes belong to a size of
    // 1000, so even 999 is refused. Size 0 needs exactly one byte, so both no body and a body of
    // two are refused. The result is 8 here, unlike the 5 or 6 of a body that is too short for a
    // size above zero.
    const struct {
        size_t sizeField;
        size_t bodyBytes;
    } cases[] = {{10, 1001}, {999, 1001}, {0, 1001}, {0, 0}, {0, 2}};
    for (const auto& c : cases) {
        const auto header = buildHeader("txt", " 32", sizeText(c.sizeField), "pw");
        drives.write("C:\\p\\doc.TPF", std::string(header.data(), header.size()) + body.substr(0, c.bodyBytes));
        drives.write("C:\\p\\doc.txt", "keep me");
        EXPECT_EQ(lib().UnAngoGo("C:\\p\\doc.TPF", "pw"), 8) << c.sizeField << " " << c.bodyBytes;
        EXPECT_EQ(drives.read("C:\\p\\doc.txt"), "keep me") << c.sizeField << " " << c.bodyBytes;
        // The exact listing also shows that no temporary file stayed in the folder.
        EXPECT_EQ(drives.names("C:\\p"), (std::vector<std::string>{"doc.TPF", "doc.txt"}));
    }
}

TEST_F(Protected, TargetIsNeverTheSource)
{
    const std::string plain = testkit::patternBytes(1000, 1);
    drives.write("C:\\p\\data.tpf", plain);
    // The same file, however it is spelt.
    for (const char* target : {"C:\\p\\data.tpf", "c:\\p\\.\\data.tpf", "C:\\p\\sub\\..\\data.tpf"}) {
        EXPECT_EQ(lib().AngoGo("C:\\p\\data.tpf", target, "tpf", " 32", " 1000", "pw"), 9) << target;
        EXPECT_EQ(drives.read("C:\\p\\data.tpf"), plain);
    }
    // A hard link gives the same file a second, unrelated name, so comparing path texts, even
    // normalised ones, would not find it.
    ASSERT_EQ(::link(drives.native("C:\\p\\data.tpf").c_str(), drives.native("C:\\p\\hard.TPF").c_str()), 0);
    EXPECT_EQ(lib().AngoGo("C:\\p\\data.tpf", "C:\\p\\hard.TPF", "tpf", " 32", " 1000", "pw"), 9);
    EXPECT_EQ(drives.read("C:\\p\\data.tpf"), plain);

    // A protected file whose stored extension names itself.
    ASSERT_EQ(protect("abc", "C:\\r\\X.bin", "C:\\r\\X.TPF", "TPF"), 0);
    const std::string protectedBytes = *drives.read("C:\\r\\X.TPF");
    // The name up to the dot plus the stored TPF gives X.TPF again, the very file being read, so
    // restoring would replace its own source.
    EXPECT_EQ(lib().UnAngoGo("C:\\r\\X.TPF", "pw"), 9);
    EXPECT_EQ(drives.read("C:\\r\\X.TPF"), protectedBytes);
}

TEST_F(Protected, WriterRefusalsCreateNothing)
{
    drives.write("C:\\p\\doc.txt", "abc");
    EXPECT_EQ(lib().AngoGo("C:\\p\\missing.txt", "C:\\p\\doc.TPF", "txt", " 32", " 3", "pw"), 1);
    drives.write("C:\\p\\huge.bin", "");
    // Gives the file a length of 1000000000 without writing its content. The count passed below is
    // a different number, so the refusal with 5 has to come from the file's real length.
    ASSERT_EQ(::truncate(drives.native("C:\\p\\huge.bin").c_str(), 1000000000), 0);
    EXPECT_EQ(lib().AngoGo("C:\\p\\huge.bin", "C:\\p\\huge.TPF", "bin", " 32", " 100000000", "pw"), 5);
    EXPECT_EQ(drives.names("C:\\p"), (std::vector<std::string>{"doc.txt", "huge.bin"}));
}

// A protected name longer than the folder can hold cannot be created (2),
// and nothing is left behind.
TEST_F(Protected, ANameTooLongForItsFolderCannotBeCreated)
{
    drives.write("C:\\p\\doc.txt", "abc");
    // Each of the hundred characters takes three bytes in UTF-8, so the name has 304 bytes with
    // its ending. That exceeds the usual 255-byte limit of Linux file systems, although it is only
    // 104 characters long.
    const QString target = QStringLiteral("C:\\p\\") + QString(100, QChar(0x3042)) + QStringLiteral(".TPF");
    EXPECT_EQ(lib().AngoGo("C:\\p\\doc.txt", target.toUtf8().constData(), "txt", " 32", " 3", "pw"), 2);
    EXPECT_EQ(drives.names("C:\\p"), std::vector<std::string>{"doc.txt"});
}

// The size field holds what the writer read, so a caller's wrong count can
// never make a protected file that restores to other bytes.
TEST_F(Protected, StoredSizeIsTheFilesOwnWhateverTheCallerCounted)
{
    const std::string plain = testkit::patternBytes(1000, 5);
    // Covers counts that are too small, too large, empty, not a number and longer than the others;
    // each must be accepted and have no effect.
    for (const char* counted : {" 3", " 999", " 1000000", "", "abc", " 1234567890", " 99999999999"}) {
        testkit::DriveFixture fresh("C");
        fresh.write("C:\\p\\doc.txt", plain);
        ASSERT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", counted, "pw"), 0) << counted;
        // Looks at the header itself, before the round trip confirms that the stored size also
        // restores the right bytes.
        EXPECT_EQ(parseHeader(fresh.read("C:\\p\\doc.TPF")->data()).plainBytes, 1000) << counted;
        ASSERT_EQ(::unlink(fresh.native("C:\\p\\doc.txt").c_str()), 0);
        EXPECT_EQ(lib().UnAngoGo("C:\\p\\doc.TPF", "pw"), 0) << counted;
        EXPECT_EQ(fresh.read("C:\\p\\doc.txt"), plain) << counted;
    }
}

// Both writers: a write that fails half-way (a full disk) leaves the file
// that had the name as it was, and no temporary file behind.
TEST_F(Protected, ExistingFileSurvivesAFailedWrite)
{
    // The fault hits from the first write on. For a protected file that is the header, hence 3;
    // for a restored file it is the first half, hence 5.
    const struct {
        const char* name;
        bool restore;
        int32_t result;
    } cases[] = {
        {"protected file", false, 3},
        {"restored file", true, 5},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        fresh.write("C:\\p\\doc.txt", "0123456789");
        ASSERT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", " 10", "pw"), 0);
        const QString output = c.restore ? "C:\\p\\doc.txt" : "C:\\p\\doc.TPF";
        const std::string before = *fresh.read(output);
        // The fault is registered under the final name, although the data must not reach the file
        // of that name before the write has succeeded.
        core::faults().failOn(core::FsOp::Write, output, core::FsError::NoSpace);
        const int32_t result = c.restore ? lib().UnAngoGo("C:\\p\\doc.TPF", "pw")
                                         : lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", "", "pw");
        // Disarms the fault at once, so that it cannot reach the next case, whose setup writes the
        // same paths.
        core::faults().clear();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(fresh.read(output), before) << c.name;
        EXPECT_EQ(fresh.names("C:\\p"), (std::vector<std::string>{"doc.TPF", "doc.txt"})) << c.name;
    }
}

// A link placed at the output name is replaced by the new file; the file
// it pointed at is never written.
TEST_F(Protected, LinkAtTheOutputNameIsReplacedNotWrittenThrough)
{
    for (bool restore : {false, true}) {
        testkit::DriveFixture fresh("C");
        fresh.write("C:\\p\\doc.txt", "0123456789");
        ASSERT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", "", "pw"), 0);
        fresh.write("C:\\elsewhere\\victim", "untouched");
        const QString output = restore ? "C:\\p\\doc.txt" : "C:\\p\\doc.TPF";
        // Taken before the name is turned into a link. For the protect case this relies on the
        // same input giving the same protected bytes each time.
        const std::string expected = *fresh.read(output);
        ASSERT_EQ(::unlink(fresh.native(output).c_str()), 0);
        ASSERT_EQ(::symlink(fresh.native("C:\\elsewhere\\victim").c_str(), fresh.native(output).c_str()), 0);
        const int32_t result = restore ? lib().UnAngoGo("C:\\p\\doc.TPF", "pw")
                                       : lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", "", "pw");
        EXPECT_EQ(result, 0) << restore;
        EXPECT_EQ(fresh.read("C:\\elsewhere\\victim"), "untouched") << restore;
        struct stat st;
        // lstat looks at the entry itself; stat would follow a link that was still there and
        // report the regular file behind it.
        ASSERT_EQ(::lstat(fresh.native(output).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << restore;
        EXPECT_EQ(fresh.read(output), expected) << restore;
    }
}

// As on Windows, a read-only file of the output name is not replaced.
TEST_F(Protected, ReadOnlyFileAtTheOutputNameIsNotReplaced)
{
    for (bool restore : {false, true}) {
        testkit::DriveFixture fresh("C");
        fresh.write("C:\\p\\doc.txt", "0123456789");
        ASSERT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", "", "pw"), 0);
        const QString output = restore ? "C:\\p\\doc.txt" : "C:\\p\\doc.TPF";
        // Makes the old content differ from what a restore would write, so that a replacement
        // would show in the comparison below.
        if (restore)
            fresh.write(output, "an older text");
        const std::string before = *fresh.read(output);
        ASSERT_TRUE(core::setAttributes(output, core::AttrReadOnly));
        const int32_t result = restore ? lib().UnAngoGo("C:\\p\\doc.TPF", "pw")
                                       : lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", "", "pw");
        EXPECT_EQ(result, 2) << restore;
        EXPECT_EQ(fresh.read(output), before) << restore;
        EXPECT_EQ(fresh.names("C:\\p"), (std::vector<std::string>{"doc.TPF", "doc.txt"})) << restore;
    }
}

TEST_F(Protected, AttributesKeepOnlyTheFourBits)
{
    // The bits kept are 1, 2, 4 and 32. So 35 = 32 + 2 + 1 stays whole, 160 = 128 + 32 loses its
    // 128, and 48 = 32 + 16 loses its 16.
    const struct {
        const char* text;
        uint32_t restored;
    } cases[] = {
        {" 32", 32}, {" 35", 35}, {" 7", 7}, {" 160", 32}, {" 48", 32}, {" 0", 0},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        fresh.write("C:\\p\\doc.txt", "abc");
        ASSERT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", c.text, " 3", "pw"), 0);
        // The dropped bits must already be missing from the header, not just from the restored
        // file.
        EXPECT_EQ(parseHeader(fresh.read("C:\\p\\doc.TPF")->data()).attributes, c.restored) << c.text;
        ASSERT_EQ(::unlink(fresh.native("C:\\p\\doc.txt").c_str()), 0);
        ASSERT_EQ(lib().UnAngoGo("C:\\p\\doc.TPF", "pw"), 0);
        // Masks out the Normal flag, which may stand for "no attributes", so that the row with 0
        // compares equal either way.
        EXPECT_EQ(core::getAttributes("C:\\p\\doc.txt") & ~uint32_t(core::AttrNormal), c.restored) << c.text;
    }
    // A header written elsewhere with other bits: they are dropped on restoring.
    const auto header = buildHeader("txt", "150", " 3", "pw");   // 128 + 16 + 4 + 2
    drives.write("C:\\q\\odd.TPF", std::string(header.data(), header.size()) + scrambledBody("abc"));
    ASSERT_EQ(lib().UnAngoGo("C:\\q\\odd.TPF", "pw"), 0);
    // Of 150 = 128 + 16 + 4 + 2 only 4 and 2 remain, which are System and Hidden. The writer is
    // bypassed here, so this shows that the reader filters on its own.
    EXPECT_EQ(core::getAttributes("C:\\q\\odd.txt"), uint32_t(core::AttrSystem | core::AttrHidden));
}

// Another program writes to the file being read: at the last write, or
// half-way through the reads (tiny blocks). Both directions fail before
// the result takes its name, which keeps nothing.
TEST_F(Protected, ASourceChangedWhileItIsReadFailsAndNothingTakesTheResultsName)
{
    struct Case {
        bool restore;
        testkit::SourceChange change;
        int64_t block;   // 0: the default
        int nth;         // the write the change comes at
    };
    // The write number counts all writes to the output, the header included. So 3 in the protect
    // case with small blocks is the second body write, while 4 when restoring is the fourth block
    // of the first half.
    std::vector<Case> cases;
    for (const auto change : testkit::allSourceChanges()) {
        cases.push_back({false, change, 0, 2});   // the header, then the whole body
        cases.push_back({true, change, 0, 2});    // the first half, then the second
    }
    cases.push_back({false, testkit::SourceChange::Rewritten, 1000, 3});   // 5 body writes
    cases.push_back({true, testkit::SourceChange::Rewritten, 1000, 4});    // 10 writes
    cases.push_back({true, testkit::SourceChange::Grown, 1000, 4});
    const std::string plain = testkit::patternBytes(10000, 77);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.restore ? "restore, " : "protect, ") + testkit::nameOf(c.change) + ", write "
                     + std::to_string(c.nth));
        testkit::DriveFixture fresh("C");
        fresh.write("C:\\p\\doc.txt", plain);
        ASSERT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", "", "pw"), 0);
        const QString source = c.restore ? "C:\\p\\doc.TPF" : "C:\\p\\doc.txt";
        const QString output = c.restore ? "C:\\p\\doc.txt" : "C:\\p\\doc.TPF";
        // The output is removed so that the checks at the end can tell whether anything took its
        // name.
        ASSERT_EQ(::unlink(fresh.native(output).c_str()), 0);
        const auto changed = testkit::changeAtWrite(output, fresh.native(source), c.change, c.nth);
        int32_t result = -1;
        if (c.restore) {
            fshelp::ProtectedFileReader reader;
            if (c.block)
                reader.setBlockBytes(c.block);
            result = reader.restore(source, "pw");
        } else {
            fshelp::ProtectedFileWriter writer;
            if (c.block)
                writer.setBlockBytes(c.block);
            result = writer.write(source, output, "txt", " 32", "pw");
        }
        core::faults().clear();
        // Guards the test itself: if the planned write number were never reached, the source would
        // stay unchanged and the case would prove nothing.
        EXPECT_TRUE(*changed);   // the change came
        EXPECT_EQ(result, c.restore ? 8 : 4);
        EXPECT_FALSE(fresh.exists(output));
        // Only the source may be left; a second entry would be a forgotten temporary file.
        EXPECT_EQ(fresh.names("C:\\p").size(), 1u);
    }
}

TEST_F(Protected, FailuresTable)
{
    // Each row makes one operation on one path fail and names the code for that stage. When
    // protecting, 1 to 4 stand for opening the source, creating the target, writing and reading;
    // when restoring, a write that fails from the start gives 5.
    const struct {
        const char* name;
        bool restore;
        core::FsOp op;
        const char* path;
        int32_t result;
    } cases[] = {
        {"plain cannot be opened", false, core::FsOp::OpenRead, "C:\\p\\doc.txt", 1},
        {"target cannot be created", false, core::FsOp::OpenWrite, "C:\\p\\doc.TPF", 2},
        {"header write fails", false, core::FsOp::Write, "C:\\p\\doc.TPF", 3},
        {"plain cannot be read", false, core::FsOp::Read, "C:\\p\\doc.txt", 4},
        {"protected cannot be opened", true, core::FsOp::OpenRead, "C:\\p\\doc.TPF", 1},
        {"restored cannot be created", true, core::FsOp::OpenWrite, "C:\\p\\doc.txt", 2},
        {"restored write fails", true, core::FsOp::Write, "C:\\p\\doc.txt", 5},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        fresh.write("C:\\p\\doc.txt", "0123456789");
        if (c.restore) {
            ASSERT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", " 10", "pw"), 0);
        }
        core::faults().failOn(c.op, c.path, core::FsError::Io);
        const int32_t result = c.restore ? lib().UnAngoGo("C:\\p\\doc.TPF", "pw")
                                         : lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", " 10", "pw");
        EXPECT_EQ(result, c.result) << c.name;
        core::faults().clear();
        // The restore cases are left out because doc.TPF is their source and has to be there.
        if (!c.restore && c.result <= 2) {
            EXPECT_FALSE(fresh.exists("C:\\p\\doc.TPF")) << c.name;
        }
    }
}

// A write of the restored file that falls short (a full disk) fails as the
// write failure it is, in the half it came in: 5 in the first, 6 in the
// second, as does a restored file that cannot take its name; never 8, which
// blames the decoding. Ten bytes restore as six in the first half and four
// in the second: with two-byte blocks, writes 1 to 3 and 4 to 5.
struct ShortWriteCase {
    const char* name;
    int64_t block;     // 0: the default, one write per half
    int failingWrite;  // the write that fails, from 1
    bool nameTaken;    // instead, a folder takes the restored file's name
    int32_t result;
};
// GoogleTest finds this through the parameter's namespace and prints the case name in its
// messages; without it the struct would appear as raw bytes.
void PrintTo(const ShortWriteCase& c, std::ostream* os) { *os << c.name; }

class ShortWrite : public Protected, public ::testing::WithParamInterface<ShortWriteCase> {};

TEST_P(ShortWrite, ARestoredFileNotWrittenWholeFailsAsAWriteFailureOfItsHalf)
{
    const ShortWriteCase& c = GetParam();
    ASSERT_EQ(protect("0123456789"), 0);
    ASSERT_EQ(::unlink(drives.native("C:\\p\\doc.txt").c_str()), 0);
    const QString restored = "C:\\p\\doc.txt";
    // Fails every later write too, as a full disk would, not just a single one.
    const auto failFromNowOn = [restored] {
        core::faults().failOn(core::FsOp::Write, restored, core::FsError::NoSpace);
    };
    // The ASSERT leaves only this lambda, which must therefore return nothing; the test itself
    // goes on.
    const auto takeTheName = [this] { ASSERT_EQ(::mkdir(drives.native("C:\\p\\doc.txt").c_str(), 0755), 0); };
    // An action runs at the check of its write, which itself passes.
    if (c.nameTaken)
        core::faults().onCall(core::FsOp::Write, restored, takeTheName, c.failingWrite);
    else if (c.failingWrite == 1)
        failFromNowOn();
    else
        core::faults().onCall(core::FsOp::Write, restored, failFromNowOn, c.failingWrite - 1);
    // With failingWrite 4 the action is set on write 3: writes 1 to 3 pass and write 4 is the
    // first to fail. Write 1 has none before it, so its fault is armed directly. For a taken name
    // the folder appears during the last write, so all data is written and only the final naming
    // fails.
    fshelp::ProtectedFileReader reader;
    if (c.block)
        reader.setBlockBytes(c.block);
    EXPECT_EQ(reader.restore("C:\\p\\doc.TPF", "pw"), c.result);
    core::faults().clear();
    // Nothing under the restored file's name, or the folder that took it.
    std::vector<std::string> left{"doc.TPF"};
    if (c.nameTaken)
        left.push_back("doc.txt");
    EXPECT_EQ(drives.names("C:\\p"), left);
    // Tells the folder from a file of the same name, which the listing alone cannot do.
    EXPECT_EQ(core::isFolder(restored), c.nameTaken);
}

INSTANTIATE_TEST_SUITE_P(Protected, ShortWrite,
                         ::testing::Values(ShortWriteCase{"FirstHalf", 0, 1, false, 5},
                                           ShortWriteCase{"SecondHalf", 0, 2, false, 6},
                                           ShortWriteCase{"FirstHalfLastBlock", 2, 3, false, 5},
                                           ShortWriteCase{"SecondHalfFirstBlock", 2, 4, false, 6},
                                           ShortWriteCase{"NameTakenBeforeTheCommit", 0, 2, true, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Forced onto named temporaries, as on FAT, exFAT and NTFS through FUSE:
// the folder keeps the written file and no stale temporary.
class ProtectedWriterSweep : public Protected, public ::testing::WithParamInterface<bool> {};

TEST_P(ProtectedWriterSweep, AFileStagedUnderATemporaryNameRemovesTheStaleOnesOfItsFolder)
{
    const bool restore = GetParam();
    const std::string plain = testkit::patternBytes(5000, 3);
    ASSERT_EQ(protect(plain), 0);
    // Removes the output of the direction under test, so that its presence at the end is due to
    // the call alone.
    ASSERT_EQ(::unlink(drives.native(restore ? "C:\\p\\doc.txt" : "C:\\p\\doc.TPF").c_str()), 0);
    const testkit::PlantedTemporaries planted(drives.native("C:\\p"));
    // The star makes unnamed temporary files fail for every path, which leaves the named kind as
    // the only way to stage the output.
    core::faults().failOn(core::FsOp::OpenUnnamed, "*", core::FsError::Io);
    const int32_t result = restore ? lib().UnAngoGo("C:\\p\\doc.TPF", "pw")
                                   : lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", "", "pw");
    core::faults().clear();
    EXPECT_EQ(result, 0);
    // Some of the planted names are expected to stay, so the sweep is checked both for what it
    // removes and for what it must leave alone.
    EXPECT_EQ(drives.names("C:\\p"), planted.keptWith({"doc.TPF", "doc.txt"}));
    EXPECT_EQ(drives.read("C:\\p\\doc.txt"), plain);
}

INSTANTIATE_TEST_SUITE_P(Protected, ProtectedWriterSweep, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Restore" : "Protect"); });

}  // namespace
