#pragma once
// Drags of files to other programs: a file list (text/uri-list) that the
// other program may only copy. The running program uses QtExternalDrag;
// tests install a recorder and look at the URIs.
#include <QList>
#include <QStringList>
#include <QUrl>

namespace ui {

class Control;

class ExternalDrag {
public:
    virtual ~ExternalDrag() = default;
    // Returns once the other program has taken or refused the files.
    virtual void dragFiles(Control& source, const QList<QUrl>& files) = 0;
};

// The installed implementation (QtExternalDrag until one is installed).
ExternalDrag& externalDrag();
// Installs one (not owned); nullptr goes back to the default. Returns the previous.
ExternalDrag* setExternalDrag(ExternalDrag* drag);

// file:// URLs of program paths ("C:\dir\name") through the drive map;
// paths that name no mapped folder are left out.
QList<QUrl> fileUrls(const QStringList& programPaths);
// Drags the files of these program paths out of the program, copy only.
void DragFilesOut(Control& source, const QStringList& programPaths);

}  // namespace ui
