// Diagnostics: a failure passed over is noted in its layer's category,
// silent unless the logging rules turn the category on.
#include "platform/core/Logging.h"
#include "tests/testkit/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

// logPassedOver receives only a category and a place, not the exception. It has to be called
// inside the handler, because the text of the failure can reach the log only through the exception
// being handled at that moment.
void passOverAFailure()
{
    try {
        throw std::runtime_error("the disk went away");
    } catch (const std::exception&) {
        core::logPassedOver(core::coreLog(), "reading a folder");
    }
}

TEST(Logging, APassedOverFailureIsSilentByDefault)
{
    testkit::LogCapture log;
    passOverAFailure();
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(" | ").toStdString();
}

TEST(Logging, TheRulesShowWhereAndWhatWasPassedOver)
{
    testkit::LogCapture log(QStringLiteral("tavo.*=true"));
    passOverAFailure();
    const QStringList core = log.of("tavo.core");
    // An assertion rather than an expectation, since core[0] is read next and would not exist in
    // an empty list.
    ASSERT_EQ(core.size(), 1);
    EXPECT_TRUE(core[0].contains("passed over in reading a folder")) << core[0].toStdString();
    EXPECT_TRUE(core[0].contains("the disk went away")) << core[0].toStdString();
}

TEST(Logging, AFailureOfUnknownTypeIsNotedToo)
{
    testkit::LogCapture log(QStringLiteral("tavo.core.info=true"));
    try {
        // An int has no what() to quote and is not caught as std::exception, so the note can only
        // say that the type is unknown.
        throw 42;
    } catch (...) {
        core::logPassedOver(core::coreLog(), "somewhere");
    }
    ASSERT_EQ(log.of("tavo.core").size(), 1);
    EXPECT_TRUE(log.of("tavo.core")[0].contains("unknown type"));
}

// A failure of the program's own kinds is passed over quietly; a fault
// of the process is shown by default, so that it is never hidden.
struct CaughtCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Kept as a function so that the exception is thrown inside the test's own try block, not
    // while the table is built.
    std::function<void()> raise;
    bool fault;
};

// std::system_error derives from std::runtime_error, yet NoThread counts as a fault and OwnFailure
// does not. A check for runtime_error that came first would silence both.
const CaughtCase caughtCases[] = {
    {"OwnFailure", [] { throw std::runtime_error("the support library cannot be bound"); }, false},
    {"NoMemory", [] { throw std::bad_alloc(); }, true},
    {"NoThread", [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
     true},
    {"BrokenRule", [] { throw std::logic_error("no dialog service installed"); }, true},
    {"UnknownType", [] { throw 42; }, true},
};

class PassedOver : public ::testing::TestWithParam<CaughtCase> {};

TEST_P(PassedOver, IsAWarningOnlyWhenItIsAFault)
{
    // No rules are given, so what arrives is what the category shows by default.
    testkit::LogCapture log;
    try {
        GetParam().raise();
    } catch (...) {
        core::logPassedOver(core::coreLog(), "a handler");
    }
    const QStringList shown = log.of("tavo.core");
    if (!GetParam().fault) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
        return;
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("passed over in a handler - a fault")) << shown[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Caught, PassedOver, ::testing::ValuesIn(caughtCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
