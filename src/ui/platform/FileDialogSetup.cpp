#include "ui/platform/FileDialogSetup.h"

#include <algorithm>
#include <iterator>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>

namespace tolvane {

namespace {

// QFileSystemModel's columns.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

constexpr int kWidth = 820;
constexpr int kHeight = 520;
constexpr int kSideBarWidth = 170;
// Name, size, type ("Excel 2007 电子表格" whole) and date.
constexpr int kColumnWidths[] = {220, 80, 170, 130};

// Windows counts in whole kilobytes, rounded up: a one-byte file is "1 KB".
QString SizeText(qint64 bytes)
{
    const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return QLocale(QLocale::Chinese, QLocale::China).toString(kilobytes) + QStringLiteral(" KB");
}

}  // namespace

QVariant FileColumnsModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr ||
        (index.column() != kSizeColumn && index.column() != kTypeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    // Qt names a folder "File Folder" on Windows, which its Chinese texts lack.
    if (index.column() == kTypeColumn)
        return info.isDir() ? QStringLiteral("文件夹") : QIdentityProxyModel::data(index, role);
    if (index.column() == kSizeColumn)
        return info.isDir() ? QString() : SizeText(info.size());
    return info.lastModified().toString(QStringLiteral("yyyy/M/d H:mm"));
}

QSize FileDialogSize(const QRect& available)
{
    return {std::min(kWidth, available.width()), std::min(kHeight, available.height())};
}

void PrepareFileDialog(QFileDialog& dialog, const QString& startFolder)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileColumnsModel(&dialog));
    dialog.setViewMode(QFileDialog::Detail);

    const QString home = QDir::homePath();
    QList<QUrl> places {QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(home)};
    for (const QString& name : {QStringLiteral("桌面"), QStringLiteral("Desktop"), QStringLiteral("文档"),
             QStringLiteral("Documents")}) {
        if (QDir(home).exists(name))
            places.push_back(QUrl::fromLocalFile(home + QLatin1Char('/') + name));
    }
    dialog.setSidebarUrls(places);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);

    const QScreen* screen = dialog.parentWidget() != nullptr ? dialog.parentWidget()->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QSize size =
        screen != nullptr ? FileDialogSize(screen->availableGeometry()) : QSize(kWidth, kHeight);
    dialog.resize(size);
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({kSideBarWidth, size.width() - kSideBarWidth});
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column)
            view->header()->resizeSection(column, kColumnWidths[column]);
    }
}

}  // namespace tolvane
