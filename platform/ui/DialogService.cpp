/*
 * Routes the free functions for message boxes, input boxes and event yields to the one service
 * held in gService, filling in the program title where needed. A service has to be installed
 * before MsgBox, InputBox or DoEvents runs, since they go through dialogs(); yieldDue does without
 * one. The name functions at the end share no state and only turn style bits and results into
 * text.
 */
#include "DialogService.h"

#include <stdexcept>

namespace ui {

namespace {

DialogService* gService = nullptr;

QString& titleStore()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static QString title = QStringLiteral("Tavoファイル管理");
    return title;
}

}  // namespace

DialogService& dialogs()
{
    if (!gService)
        throw std::logic_error("ui::dialogs(): no dialog service installed");
    return *gService;
}

bool hasDialogService() { return gService != nullptr; }

DialogService* setDialogService(DialogService* service)
{
    DialogService* previous = gService;
    gService = service;
    // The caller can pass this back later to reinstate the earlier service.
    return previous;
}

QString programTitle() { return titleStore(); }
void setProgramTitle(const QString& title) { titleStore() = title; }

int MsgBox(const QString& prompt, int style, const QString& title)
{
    // Tests for null, not empty: a title of "" reaches the service as it is.
    return dialogs().msgBox(prompt, style, title.isNull() ? programTitle() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return dialogs().inputBox(prompt, title.isNull() ? programTitle() : title, defaultText);
}

void DoEvents() { dialogs().yield(); }

bool yieldDue(int64_t msSinceLastYield) { return gService && gService->yieldDue(msSinceLastYield); }

QString msgBoxButtonsName(int style)
{
    // Style 36 (32 + 4) masks to 4 here, YesNo, and to 32 in msgBoxIconName, Question.
    switch (msgBoxButtons(style)) {
    case vbOKOnly: return QStringLiteral("OK");
    case vbOKCancel: return QStringLiteral("OKCancel");
    case vbAbortRetryIgnore: return QStringLiteral("AbortRetryIgnore");
    case vbYesNoCancel: return QStringLiteral("YesNoCancel");
    case vbYesNo: return QStringLiteral("YesNo");
    case vbRetryCancel: return QStringLiteral("RetryCancel");
    }
    // The mask also lets 6 and 7 through, which have no name: "Buttons6".
    return QStringLiteral("Buttons%1").arg(msgBoxButtons(style));
}

QString msgBoxIconName(int style)
{
    switch (msgBoxIcon(style)) {
    case 0: return QStringLiteral("NoIcon");
    case vbCritical: return QStringLiteral("Critical");
    case vbQuestion: return QStringLiteral("Question");
    case vbExclamation: return QStringLiteral("Exclamation");
    case vbInformation: return QStringLiteral("Information");
    }
    return QStringLiteral("Icon%1").arg(msgBoxIcon(style));
}

QString msgBoxResultName(int result)
{
    switch (result) {
    case vbOK: return QStringLiteral("vbOK");
    case vbCancel: return QStringLiteral("vbCancel");
    case vbAbort: return QStringLiteral("vbAbort");
    case vbRetry: return QStringLiteral("vbRetry");
    case vbIgnore: return QStringLiteral("vbIgnore");
    case vbYes: return QStringLiteral("vbYes");
    case vbNo: return QStringLiteral("vbNo");
    }
    return QString::number(result);
}

}  // namespace ui
