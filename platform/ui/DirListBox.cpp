#include "DirListBox.h"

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

void DirListBox::setPath(const QString& path)
{
    touch();
    const std::optional<QString> normal = core::normalizePath(path);
    if (!normal)
        throw UiError(76, "path not found");
    const QChar letter = core::driveLetterOf(*normal);
    if (!core::driveMap().isReady(letter))
        throw UiError(68, "device unavailable");
    if (!core::isFolder(*normal))
        throw UiError(76, "path not found");
    const bool changed = *normal != path_;
    path_ = *normal;
    fill();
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

void DirListBox::fill()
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
    auto listing = core::FindEnumeration::open(path_ + QStringLiteral("\\*"), core::FindEnumeration::NameOnly);
    core::FindData entry;
    QStringList children;
    while (listing && listing->next(entry))
        if ((entry.attributes & core::AttrDirectory) && entry.name != "." && entry.name != "..")
            children.append(QString::fromStdString(entry.name));
    children.sort(Qt::CaseInsensitive);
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
    }
}

}  // namespace ui
