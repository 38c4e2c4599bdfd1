#include "Application.h"
#include "Logging.h"

#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "DialogService.h"
#include "QtDialogService.h"

#include <QApplication>

namespace ui {

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The words of the file dialogs' type column that Qt's own Japanese
// translations lack.
class FileTypeWords : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !sourceText)
            return {};
        static const QHash<QByteArray, QString> words = {
            {"Folder", QStringLiteral("フォルダー")},
            {"Drive", QStringLiteral("ドライブ")},
            {"File", QStringLiteral("ファイル")},
        };
        return words.value(QByteArray(sourceText));
    }
};

}  // namespace

QString Application::title() { return programTitle(); }
void Application::setTitle(const QString& title) { setProgramTitle(title); }

void Application::setEndHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

void Application::End()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void Application::installDesktopServices()
{
    static QtDialogService service;
    if (!hasDialogService())
        setDialogService(&service);
}

bool Application::installJapaneseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    static const bool wordsInstalled =
        QCoreApplication::installTranslator(new FileTypeWords(QCoreApplication::instance()));
    (void)wordsInstalled;
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!loaded->load(QStringLiteral("qtbase_ja"), folder)) {
        qCWarning(uiLog).noquote() << "Qt's Japanese translations (qtbase_ja) not found in" << folder;
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "tavo5-tests";
    static char* argv[] = {name, nullptr};
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return *new QApplication(argc, argv);
}

}  // namespace ui
