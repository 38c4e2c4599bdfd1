#pragma once
// Diagnostics, one logging category per layer: tavo.core, tavo.ui,
// tavo.main, tavo.fileops, tavo.tools, tavo.launcher. Only warnings are on
// by default; a failure that a handler passes over is noted at info level,
// which the user never sees unless QT_LOGGING_RULES turns it on (e.g.
// QT_LOGGING_RULES="tavo.*=true").
#include <QLoggingCategory>
#include <QString>

#include <exception>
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

// Notes a failure passed over at `where`. Call it inside the catch block.
inline void logPassedOver(const QLoggingCategory& category, const char* where)
{
    qCInfo(category).noquote() << "passed over in" << where << "-" << currentExceptionText();
}

}  // namespace core
