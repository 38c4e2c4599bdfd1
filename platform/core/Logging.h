#pragma once
// Diagnostics, one logging category per layer: tavo.core, tavo.ui,
// tavo.main, tavo.fileops, tavo.tools, tavo.launcher. Only warnings are on
// by default; a failure that a handler passes over by design is noted at
// info level, which the user never sees unless QT_LOGGING_RULES turns it on
// (e.g. QT_LOGGING_RULES="tavo.*=true"); a fault it passes over is a
// warning.
#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

namespace core {

inline const QLoggingCategory& coreLog()
{
    static const QLoggingCategory category("tavo.core", QtWarningMsg);
    return category;
}

// What the exception being handled is. Call it inside a catch block.
inline QString currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()), QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}

// Whether the exception being handled is a failure of the program's own
// kinds, which handlers pass over by design: each is a std::runtime_error
// (ui::UiError, FshelpUnavailable). A std::system_error (no thread), any
// other exception (no memory, a broken rule of the program) and one of
// unknown type are faults. Call it inside a catch block.
inline bool isFailureByDesign()
{
    try {
        throw;
    } catch (const std::system_error&) {
        return false;
    } catch (const std::runtime_error&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Notes a failure passed over at `where`: at info level when it is one by
// design, as a warning when it is a fault. Call it inside the catch block.
inline void logPassedOver(const QLoggingCategory& category, const char* where)
{
    if (isFailureByDesign())
        qCInfo(category).noquote() << "passed over in" << where << "-" << currentExceptionText();
    else
        qCWarning(category).noquote() << "passed over in" << where << "- a fault:" << currentExceptionText();
}

}  // namespace core
