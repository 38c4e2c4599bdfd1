// The binder: where it looks, and what a missing library or export does.
#include "app/fshelpbind/FshelpLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

std::string ownFolder()
{
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1);
}

TEST(FshelpLibrary, LooksBesideTheRunningProgramUnlessTold)
{
    const char* old = std::getenv("TAVO_FSHELP");
    const std::string saved = old ? old : "";
    unsetenv("TAVO_FSHELP");
    EXPECT_EQ(FshelpLibrary::libraryPath(), ownFolder() + "libfshelp.so");
    setenv("TAVO_FSHELP", "/opt/other/libfshelp.so", 1);
    EXPECT_EQ(FshelpLibrary::libraryPath(), "/opt/other/libfshelp.so");
    if (old)
        setenv("TAVO_FSHELP", saved.c_str(), 1);
    else
        unsetenv("TAVO_FSHELP");
}

TEST(FshelpLibrary, MissingLibraryThrowsAtTheFirstCall)
{
    FshelpLibrary missing("/nonexistent/libfshelp.so");
    EXPECT_THROW(missing.DirFindKill(), FshelpUnavailable);
    char name[512];
    EXPECT_THROW(missing.DirFind("C:\\*.*", name), FshelpUnavailable);
}

TEST(FshelpLibrary, MissingExportThrowsAtItsFirstUse)
{
    // A library that loads but exports none of the names.
    FshelpLibrary wrong(ownFolder() + "libtavocore.so");
    EXPECT_THROW(wrong.IncludeWordCheck("C:\\a", "a", 0), FshelpUnavailable);
}

TEST(FshelpLibrary, BindsTheRealLibrary)
{
    FshelpLibrary real(ownFolder() + "libfshelp.so");
    EXPECT_EQ(real.DirFindKill(), -1);
}

}  // namespace
