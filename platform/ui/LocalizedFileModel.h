#pragma once
// The rows of Qt's file dialog with sizes and dates in the program's locale
// (QLocale()): Qt's file model writes them in the system's, which the
// program does not choose.
#include <QIdentityProxyModel>

namespace ui {

class LocalizedFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace ui
