#pragma once
// Diagnostics of the interface runtime (see platform/core/Logging.h).
#include "platform/core/Logging.h"

namespace ui {

inline const QLoggingCategory& uiLog()
{
    static const QLoggingCategory category("tavo.ui", QtWarningMsg);
    return category;
}

}  // namespace ui
