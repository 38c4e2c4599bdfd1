// The shipped restore program as the user meets it: copied alone onto a
// disk, started there as a subprocess that reads TAVO_DRIVES once. Its
// questions are scripted through its environment; a disk change moves the
// disks' files in and out of the one folder behind A:, since the running
// program keeps the mapped folder's path.
#include "tests/testkit/JoinbackProcess.h"
#include "tests/testkit/PatternBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string pattern(size_t bytes) { return testkit::patternBytes(bytes, 99); }

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

class JoinbackProgram : public ::testing::Test {
protected:
    JoinbackProgram()
    {
        for (const auto& d : {disk(), target(), aside()})
            fs::create_directories(d);
    }
    ~JoinbackProgram() override { fs::remove_all(root); }

    fs::path disk() const { return root / "floppy"; }
    fs::path target() const { return root / "target"; }
    fs::path aside() const { return root / "aside"; }

    void placeProgram(const std::string& name)
    {
        fs::copy_file(JOINBACK_OBJ, disk() / name, fs::copy_options::overwrite_existing);
        fs::permissions(disk() / name, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    // Disk n's files wait in aside/n until the disk is "inserted".
    void prepareSet(const std::string& data, size_t pieceSize, const std::string& program)
    {
        size_t at = 0;
        int n = 0;
        do {
            ++n;
            const std::string piece = data.substr(at, std::min(pieceSize, data.size() - std::min(at, data.size())));
            fs::create_directories(aside() / std::to_string(n));
            writeFile(aside() / std::to_string(n) / ("BIG." + std::to_string(n)), piece);
            at += pieceSize;
            if (piece.size() < pieceSize)
                break;
        } while (true);
        count = n;
        insert(1);
        placeProgram(program);
        writeFile(disk() / "BIG復元.ini", "BIG.DAT\r\n " + std::to_string(count) + " \r\n" + std::to_string(data.size())
                                              + "\r\n 32\r\n2026/12/17 07:30:00\r\nBIG\r\n");
    }
    // A disk change: the pieces of the disk in the drive go aside, disk n's come in.
    void insert(int n)
    {
        for (const auto& e : fs::directory_iterator(disk())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("BIG.", 0) == 0)
                fs::rename(e.path(), aside() / name.substr(4) / name);
        }
        for (const auto& e : fs::directory_iterator(aside() / std::to_string(n)))
            fs::rename(e.path(), disk() / e.path().filename());
    }

    int run(const std::string& program, const std::vector<std::string>& script,
            const std::function<void(int, pid_t)>& onWait = {})
    {
        return joinback.run((disk() / program).string(),
                            "A=" + disk().string() + ",removable;C=" + target().string(), script, onWait);
    }
    std::vector<std::string> questions() const { return joinback.questions(); }

    static fs::path freshRoot()
    {
        const fs::path root = fs::temp_directory_path() / ("tavo-joinback-test-" + std::to_string(::getpid()) + "-"
                                                           + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        return root;
    }

    fs::path root = freshRoot();
    int count = 0;
    testkit::JoinbackProcess joinback{(root / "work").string()};
};

TEST_F(JoinbackProgram, RunsAloneFromADiskAndLinksNothingOfTheBuild)
{
    placeProgram("BIG復元.exe");
    const std::string ldd = commandOutput("ldd '" + (disk() / "BIG復元.exe").string() + "' 2>&1");
    EXPECT_NE(ldd.find("libQt6Core"), std::string::npos) << ldd;
    EXPECT_EQ(ldd.find(BUILD_TREE), std::string::npos) << ldd;
    EXPECT_EQ(ldd.find("not found"), std::string::npos) << ldd;
    EXPECT_EQ(ldd.find("libtavo"), std::string::npos) << ldd;
    EXPECT_EQ(ldd.find("libfshelp"), std::string::npos) << ldd;
    // The checksum's code travels inside the program.
    EXPECT_EQ(ldd.find("libxxhash"), std::string::npos) << ldd;
    // A 1.44 MB floppy (512-byte clusters) holds it beside a 1,300,000-byte
    // piece and the information file.
    const auto clusters = [](uintmax_t bytes) { return (bytes + 511) / 512 * 512; };
    EXPECT_LE(clusters(fs::file_size(disk() / "BIG復元.exe")) + clusters(1300000) + clusters(200), 1457664u);
    // Without an information file it says so: the program itself ran.
    EXPECT_EQ(run("BIG復元.exe", {"OK"}), 3);
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0], "msgbox\t初期化情報エラー\t0\t初期化情報ファイル開けません");
}

TEST_F(JoinbackProgram, JoinsFourDisksHoldingNothingOnTheDiskAtItsPrompts)
{
    const std::string data = pattern(3300000);
    prepareSet(data, 1100000, "BIG復元.exe");
    ASSERT_EQ(count, 4);
    std::vector<std::vector<std::string>> held;
    const int status = run("BIG復元.exe",
                           {"save C:\\BIG.DAT", "OK", "OK wait", "OK wait", "OK wait", "OK"},
                           [&](int n, pid_t pid) {
                               held.push_back(testkit::JoinbackProcess::heldUnder(pid, disk().string()));
                               insert(n + 1);
                           });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(target() / "BIG.DAT"), data);
    ASSERT_EQ(held.size(), 3u);
    for (const auto& h : held)
        EXPECT_TRUE(h.empty()) << h.front();
    const std::vector<std::string> expected = {
        "save\t復活フォルダを指定！！\tBIG.DAT",
        "msgbox\tBIG.1\t0\tBIG.1",
        "msgbox\tディスク挿入\t1\tBIG.2",
        "msgbox\tディスク挿入\t1\tBIG.3",
        "msgbox\tディスク挿入\t1\tBIG.4",
        "msgbox\t復元情報\t0\tＯＫ　無事ファイルが復元できました",
    };
    EXPECT_EQ(questions(), expected);
    // The private copy removed itself.
    EXPECT_TRUE(fs::is_empty(joinback.runtimeFolder()));
}

TEST_F(JoinbackProgram, ExitStatusSaysHowTheRunEnded)
{
    const struct {
        const char* program;
        std::vector<std::string> script;
        int status;
    } cases[] = {
        {"BIG復元.exe", {"save", "OK"}, 2},                                   // cancelled in the save dialog
        {"BIG復元.EXE", {"save C:\\BIG.DAT", "OK", "Cancel", "OK"}, 2},       // cancelled at disk 2
        {"BIG復元.Exe", {"OK"}, 3},                                            // no information file name
    };
    for (const auto& c : cases) {
        fs::remove_all(disk());
        fs::remove_all(aside());
        fs::create_directories(disk());
        prepareSet(pattern(2500000), 1200000, c.program);
        EXPECT_EQ(run(c.program, c.script), c.status) << c.program;
        EXPECT_FALSE(fs::exists(target() / "BIG.DAT")) << c.program;
    }
}

}  // namespace
