#pragma once

#include <QIdentityProxyModel>
#include <QSize>

class QFileDialog;
class QRect;
class QString;

namespace tolvane {

// Qt's file dialog takes its sizes and dates from the system's locale, which
// on many desktops is "C"; the clerk reads them as Windows shows them:
// "380 KB" and "2024/1/3 14:05". The other columns pass through unchanged.
class FileColumnsModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

// The size a file dialog opens at on a screen with `available` room: wide
// enough for its side bar and its four columns, never larger than the room.
QSize FileDialogSize(const QRect& available);

// Makes one of the program's file dialogs: Qt's own (the same on every
// desktop, and Chinese throughout), sized for its columns, with home,
// desktop and documents in its side bar, starting in `startFolder`.
void PrepareFileDialog(QFileDialog& dialog, const QString& startFolder);

}  // namespace tolvane
