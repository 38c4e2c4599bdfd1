/*
 * Replaces the display text of size and date cells in a proxied file model with text formatted by
 * the default QLocale, and passes other cells and roles through.
 */
#include "LocalizedFileModel.h"

#include <QFileSystemModel>
#include <QLocale>

namespace ui {

namespace {

// The columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

}  // namespace

QVariant LocalizedFileModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    // The file model accepts only its own indexes, so the proxy's index is mapped before a date,
    // size or folder check is asked for.
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    if (index.column() == DateColumn)
        return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    // A folder has no size shown.
    if (files->isDir(source))
        return QIdentityProxyModel::data(index, role);
    return locale.formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
}

}  // namespace ui
