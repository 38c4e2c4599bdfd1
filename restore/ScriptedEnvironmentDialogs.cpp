/*
 * Stands in for the dialogs by replaying prepared answers. Both question methods turn their
 * request into one tab-separated log line and hand it to answer(), which takes the next script
 * line, so only the order of the questions decides which answer each one gets. The position in the
 * script is kept in the object, so one instance has to serve the whole run.
 */
#include "ScriptedEnvironmentDialogs.h"

#include <QFile>
#include <QThread>
#include <chrono>
#include <cstdlib>

namespace joinback {

std::unique_ptr<ScriptedEnvironmentDialogs> ScriptedEnvironmentDialogs::fromEnvironment()
{
    const char* scriptPath = std::getenv("TAVO_JOINBACK_SCRIPT");
    if (!scriptPath || !*scriptPath)
        return nullptr;
    auto dialogs = std::make_unique<ScriptedEnvironmentDialogs>();
    QFile script(QString::fromLocal8Bit(scriptPath));
    // A script that cannot be opened leaves the list empty, so every question is then logged as
    // unexpected and cancelled.
    if (script.open(QIODevice::ReadOnly))
        dialogs->script_ = QString::fromUtf8(script.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Trimming also drops a carriage return, and it turns "save " into "save", which saveFile
    // takes as a cancel.
    for (QString& line : dialogs->script_)
        line = line.trimmed();
    const char* log = std::getenv("TAVO_JOINBACK_LOG");
    dialogs->logPath_ = log ? QString::fromLocal8Bit(log) : QString();
    return dialogs;
}

QString ScriptedEnvironmentDialogs::answer(const QString& logLine)
{
    // A null string marks the end of the script.
    QString line = next_ < script_.size() ? script_[next_++] : QString();
    QFile log(logPath_);
    if (!logPath_.isEmpty() && log.open(QIODevice::Append)) {
        log.write((logLine + (line.isNull() ? QStringLiteral("\tunexpected") : QString()) + u'\n').toUtf8());
        // Closed before the flag file appears, so whoever waits for the flag can already read the
        // question.
        log.close();
    }
    if (line.endsWith(QLatin1String(" wait"))) {
        line.chop(5);
        const QString flag = logPath_ + QStringLiteral(".wait");
        QFile(flag).open(QIODevice::WriteOnly);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The hold ends after 60 seconds even if nobody removes the flag.
        while (QFile::exists(flag) && std::chrono::steady_clock::now() < deadline)
            QThread::msleep(10);
    }
    return line;
}

int ScriptedEnvironmentDialogs::msgBox(const QString& prompt, int style, const QString& title)
{
    QString text = prompt;
    text.replace(u'\n', QStringLiteral("\\n"));
    const QString a = answer(QStringLiteral("msgbox\t%1\t%2\t%3").arg(title).arg(style).arg(text));
    if (a == QLatin1String("OK"))
        return ui::vbOK;
    if (a == QLatin1String("Yes"))
        return ui::vbYes;
    if (a == QLatin1String("No"))
        return ui::vbNo;
    return ui::vbCancel;
}

std::optional<QString> ScriptedEnvironmentDialogs::saveFile(const ui::FileDialogRequest& request)
{
    const QString a = answer(QStringLiteral("save\t%1\t%2").arg(request.title, request.fileName));
    if (!a.startsWith(QLatin1String("save ")))
        return std::nullopt;
    return a.mid(5);
}

}  // namespace joinback
