#include "StandardDialogs.h"

#include "LocalizedFileModel.h"
#include "Logging.h"
#include "platform/core/DriveMap.h"
#include "platform/core/ProgramPath.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

namespace ui {

namespace {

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

// Qt gives the detail view's columns widths measured on English samples
// ("128.88 GB", "mp3Folder") and the name what is left over, which cut
// Japanese names, sizes, types and dates: every column follows its
// contents, and the view scrolls when they are wider than it.
void fitColumnsToContents(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>();
    if (!view)
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void offerDrives(QFileDialog& dialog, const QStringList& places)
{
    QList<QUrl> urls;
    for (const QString& place : places.isEmpty() ? core::driveMap().readyRoots() : places) {
        if (const auto native = core::toNative(place))
            urls.append(QUrl::fromLocalFile(QString::fromStdString(*native)));
    }
    // The side bar names each folder by its own name: Qt has no public way
    // to label an entry with its drive letter.
    if (!urls.isEmpty())
        dialog.setSidebarUrls(urls);
    // Qt sizes the side bar by its first entry: the splitter beside it
    // gives it no less than its widest.
    if (auto* bar = dialog.findChild<QListView*>(QStringLiteral("sidebar")))
        bar->setMinimumWidth(bar->sizeHintForColumn(0) + 2 * bar->frameWidth());
}

}  // namespace

bool installJapaneseLocale()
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

void prepareFileDialog(QFileDialog& dialog, const QStringList& places)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new LocalizedFileModel(&dialog));
    fitColumnsToContents(dialog);
    offerDrives(dialog, places);
}

}  // namespace ui
