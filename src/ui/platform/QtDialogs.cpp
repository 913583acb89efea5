#include "ui/platform/QtDialogs.h"

#include <algorithm>

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

#include "ui/platform/FileFilter.h"
#include "ui/platform/QtText.h"

namespace tolvane {

QString ApplicationName()
{
    return QStringLiteral("Tolvane");
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const Text& text, const Text& caption)
{
    const QString title = caption.empty() ? ApplicationName() : ToQString(caption);
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::NoIcon, title, ToDisplayText(text), QMessageBox::Ok, owner);
    // Messages quote file contents and paths; they must never be read as markup.
    box->setTextFormat(Qt::PlainText);
    // A short message would make a box too narrow for its caption beside the
    // frame's icon and close box: the box is never narrower than its caption
    // with eight characters' room, nor than fourteen characters.
    const QFontMetrics metrics(box->font());
    const int character = metrics.horizontalAdvance(QChar(0x4E2D));
    const int least = std::max(metrics.horizontalAdvance(title) + 8 * character, 14 * character);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(least, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
            0, 1, grid->columnCount());
    return box;
}

std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const Platform::OpenFileRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(
        owner, QString(), PathToQString(request.folder), ToQtFileFilter(request.filter));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* owner, const Platform::SaveFileRequest& request)
{
    const QString initial = PathToQString(request.initialPath);
    auto dialog = std::make_unique<QFileDialog>(
        owner, ToQString(request.title), QFileInfo(initial).path(), ToQtFileFilter(request.filter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(QFileInfo(initial).fileName());
    return dialog;
}

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const Text& title)
{
    auto dialog = std::make_unique<QFileDialog>(owner, ToQString(title));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

}  // namespace tolvane
