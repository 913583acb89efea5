#include "ui/platform/QtDialogs.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

#include "file/StartFolder.h"
#include "ui/platform/FileDialogSetup.h"
#include "ui/platform/FileFilter.h"
#include "ui/platform/QtText.h"

namespace tolvane {

namespace {

// A dialog given no folder, or one that is gone, starts in the clerk's
// folders, not in the working folder the program runs in.
QString StartFolderOf(const std::string& folder)
{
    return PathToQString(StartFolder(folder, PathFromQString(QDir::homePath())));
}

}  // namespace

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

std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* owner, const Text& text, const Text& caption)
{
    std::unique_ptr<QMessageBox> box = MakeMessageBox(owner, text, caption);
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Going on is what may do harm, so a stray Enter must not choose it.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const Platform::OpenFileRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(owner, QString(), QString(), ToQtFileFilter(request.filter));
    PrepareFileDialog(*dialog, StartFolderOf(request.folder));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* owner, const Platform::SaveFileRequest& request)
{
    // A path from the file layer may have the system's separators.
    const QString initial = QDir::fromNativeSeparators(PathToQString(request.initialPath));
    auto dialog = std::make_unique<QFileDialog>(
        owner, ToQString(request.title), QString(), ToQtFileFilter(request.filter));
    const QString folder = initial.contains(QLatin1Char('/')) ? QFileInfo(initial).path() : QString();
    PrepareFileDialog(*dialog, StartFolderOf(PathFromQString(folder)));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(QFileInfo(initial).fileName());
    return dialog;
}

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const Text& title, const std::string& folder)
{
    auto dialog = std::make_unique<QFileDialog>(owner, ToQString(title));
    PrepareFileDialog(*dialog, StartFolderOf(folder));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

}  // namespace tolvane
