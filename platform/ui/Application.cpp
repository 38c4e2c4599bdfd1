/*
 * Gathers program-wide matters behind static methods: title and locale pass straight to free
 * functions, while the End handler and the dialog service live in function-local statics.
 */
#include "Application.h"

#include "DialogService.h"
#include "QtDialogService.h"
#include "StandardDialogs.h"

#include <QApplication>

namespace ui {

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

}  // namespace

QString Application::title() { return programTitle(); }
void Application::setTitle(const QString& title) { setProgramTitle(title); }

void Application::setEndHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

void Application::End()
{
    // An installed handler replaces the default altogether, so it must leave the event loop
    // itself.
    if (endHandler()) {
        endHandler()();
        return;
    }
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void Application::installDesktopServices()
{
    // Static, because the service is registered by address and has to outlive this call.
    static QtDialogService service;
    if (!hasDialogService())
        setDialogService(&service);
}

bool Application::installJapaneseLocale() { return ui::installJapaneseLocale(); }

QApplication& testApp()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "tavo5-tests";
    static char* argv[] = {name, nullptr};
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    // Must happen before the QApplication is built, which picks its platform plugin then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return *new QApplication(argc, argv);
}

}  // namespace ui
