#pragma once
// Diagnostics of the program's windows, one category per subsystem (see
// platform/core/Logging.h). A handler that passes over a failure, as the
// program's rules ask, notes it with core::logPassedOver(mainLog(), "where").
#include "platform/core/Logging.h"

inline const QLoggingCategory& mainLog()
{
    static const QLoggingCategory category("tavo.main", QtWarningMsg);
    return category;
}

inline const QLoggingCategory& fileopsLog()
{
    static const QLoggingCategory category("tavo.fileops", QtWarningMsg);
    return category;
}

inline const QLoggingCategory& toolsLog()
{
    static const QLoggingCategory category("tavo.tools", QtWarningMsg);
    return category;
}

inline const QLoggingCategory& launcherLog()
{
    static const QLoggingCategory category("tavo.launcher", QtWarningMsg);
    return category;
}
