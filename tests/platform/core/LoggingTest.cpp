// Diagnostics: a failure passed over is noted in its layer's category,
// silent unless the logging rules turn the category on.
#include "platform/core/Logging.h"
#include "tests/testkit/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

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
    ASSERT_EQ(core.size(), 1);
    EXPECT_TRUE(core[0].contains("passed over in reading a folder")) << core[0].toStdString();
    EXPECT_TRUE(core[0].contains("the disk went away")) << core[0].toStdString();
}

TEST(Logging, AFailureOfUnknownTypeIsNotedToo)
{
    testkit::LogCapture log(QStringLiteral("tavo.core.info=true"));
    try {
        throw 42;
    } catch (...) {
        core::logPassedOver(core::coreLog(), "somewhere");
    }
    ASSERT_EQ(log.of("tavo.core").size(), 1);
    EXPECT_TRUE(log.of("tavo.core")[0].contains("unknown type"));
}

}  // namespace
