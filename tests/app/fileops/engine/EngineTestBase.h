#pragma once
// What the engine tests share: two drives, scripted answers, a recorded
// progress window and one operation context per test.
#include "app/fileops/engine/OperationContext.h"

#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class EngineTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("CD")};
    testkit::ScriptedDialogs dialogs;
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
    std::unique_ptr<fileops::OperationContext> ctx;

    void SetUp() override { start(); }
    // A fresh operation (as a new drop would make).
    void start()
    {
        ctx.reset();
        ctx = std::make_unique<fileops::OperationContext>(questions, progress);
    }

    ino_t inode(const QString& path) const
    {
        struct stat st {};
        ::lstat(drives.native(path).c_str(), &st);
        return st.st_ino;
    }
    // Names in a folder that are not "." or ".." and not the listed ones:
    // leftovers such as temporary copies.
    std::vector<std::string> names(const QString& folder) const { return drives.names(folder); }
    static std::string bytes(size_t n, char seed)
    {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 31 % 251);
        return s;
    }
};
