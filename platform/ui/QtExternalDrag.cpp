/*
 * Starts a copy-only drag of files out of a control's widget. DragFilesOut turns program paths
 * into local file URLs and hands them to the installed drag, or to a built-in QtExternalDrag while
 * none is installed.
 */
#include "QtExternalDrag.h"

#include "Control.h"
#include "platform/core/ProgramPath.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace ui {

namespace {
ExternalDrag* gDrag = nullptr;
}

void QtExternalDrag::dragFiles(Control& source, const QList<QUrl>& files)
{
    QWidget* w = source.widget();
    if (!w)
        return;
    // Qt owns the drag and its mime data and disposes of them after exec(), so neither is deleted
    // here.
    auto* drag = new QDrag(w);
    auto* data = new QMimeData;
    data->setUrls(files);
    drag->setMimeData(data);
    const Picture icon = source.DragIcon();
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap());
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

ExternalDrag& externalDrag()
{
    static QtExternalDrag qtDrag;
    return gDrag ? *gDrag : qtDrag;
}

ExternalDrag* setExternalDrag(ExternalDrag* drag)
{
    ExternalDrag* previous = gDrag;
    gDrag = drag;
    return previous;
}

QList<QUrl> fileUrls(const QStringList& programPaths)
{
    QList<QUrl> urls;
    for (const QString& path : programPaths) {
        // A path with no native form is left out, so the list can be shorter than the input, or
        // empty.
        const auto native = core::toNative(path);
        if (native)
            urls << QUrl::fromLocalFile(QString::fromStdString(*native));
    }
    return urls;
}

void DragFilesOut(Control& source, const QStringList& programPaths)
{
    externalDrag().dragFiles(source, fileUrls(programPaths));
}

}  // namespace ui
