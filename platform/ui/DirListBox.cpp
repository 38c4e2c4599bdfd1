#include "DirListBox.h"
#include "Logging.h"

#include "DriveWait.h"
#include "UiError.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"

#include <QListWidget>

namespace ui {

DirListBox::DirListBox(Control* parent, QString name) : Control(parent, std::move(name))
{
    list_ = new QListWidget;
    QObject::connect(list_, &QListWidget::itemDoubleClicked, list_, [this](QListWidgetItem* item) {
        openEntry(list_->row(item));
    });
    attach(list_);
    addEventSource(list_->viewport());
}

namespace {

constexpr int DeviceUnavailable = 68;
constexpr int PathNotFound = 76;

// What a folder list shows of a folder: its sub-folders, sorted, or the
// error setPath raises for it. Plain values, read on the folder's drive lane.
struct FolderListing {
    int error = 0;
    QStringList children;
};

FolderListing readFolderListing(const QString& path)
{
    const QChar letter = core::driveLetterOf(path);
    if (!core::driveMap().isReady(letter))
        return {DeviceUnavailable, {}};
    if (!core::isFolder(path))
        return {PathNotFound, {}};
    FolderListing read;
    auto listing = core::FindEnumeration::open(path + QStringLiteral("\\*"), core::FindEnumeration::NameOnly);
    core::FindData entry;
    while (listing && listing->next(entry))
        if ((entry.attributes & core::AttrDirectory) && entry.name != "." && entry.name != "..")
            read.children.append(QString::fromStdString(entry.name));
    read.children.sort(Qt::CaseInsensitive);
    return read;
}

}  // namespace

void DirListBox::setPath(const QString& path)
{
    touch();
    const std::optional<QString> normal = core::normalizePath(path);
    if (!normal)
        throw UiError(PathNotFound, "path not found");
    // The drive is read on its lane while the window's events run: one that
    // does not answer in time is a drive without a disk.
    const std::optional<FolderListing> read = askDriveAndWait<FolderListing>(
        core::driveLetterOf(*normal), [folder = *normal] { return readFolderListing(folder); });
    if (!read || read->error == DeviceUnavailable)
        throw UiError(DeviceUnavailable, "device unavailable");
    if (read->error)
        throw UiError(PathNotFound, "path not found");
    const bool changed = *normal != path_;
    path_ = *normal;
    fill(read->children);
    if (changed && !quiet())
        Change();
}

int DirListBox::ListCount() const
{
    touch();
    return list_->count();
}

QString DirListBox::List(int index) const
{
    touch();
    const QListWidgetItem* item = list_->item(index);
    return item ? item->text() : QString();
}

QString DirListBox::entryPath(int index) const
{
    return index >= 0 && index < entryPaths_.size() ? entryPaths_[index] : QString();
}

void DirListBox::fill(const QStringList& children)
{
    const QSignalBlocker block(list_);
    list_->clear();
    entryPaths_.clear();
    // The way down from the root, each level indented by one more step.
    const QStringList parts = path_.split(u'\\', Qt::SkipEmptyParts);
    QString walked;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        walked = i == 0 ? parts[0] : walked + u'\\' + parts[i];
        const QString text = i == 0 ? parts[0].toLower() + u'\\' : parts[i];
        list_->addItem(QString(int(i) * 2, u' ') + text);
        entryPaths_.append(walked);
    }
    const int current = list_->count() - 1;
    for (const QString& child : children) {
        list_->addItem(QString(int(parts.size()) * 2, u' ') + child);
        entryPaths_.append(path_ + u'\\' + child);
    }
    list_->setCurrentRow(current);
}

void DirListBox::openEntry(int index)
{
    const QString target = entryPath(index);
    if (target.isEmpty())
        return;
    try {
        setPath(target);
    } catch (const UiError&) {
        // A folder that went away or cannot be read: the list stays.
        core::logPassedOver(uiLog(), "DirListBox::openEntry");
    }
}

}  // namespace ui
