#include "ui/platform/QtPlatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include "text/GbkLiteral.h"
#include "ui/platform/PathMessageBox.h"
#include "ui/platform/PrintPreview.h"
#include "ui/platform/QtDialogs.h"
#include "ui/platform/QtText.h"

namespace tolvane {

namespace {

// The one file a dialog returns, or nothing when it was cancelled.
std::optional<std::string> Chosen(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front());
}

}  // namespace

void QtPlatform::ShowMessage(QWidget* owner, const Text& text, const Text& caption)
{
    MakeMessageBox(owner, text, caption)->exec();
}

bool QtPlatform::AskToGoOn(QWidget* owner, const Text& text, const Text& caption)
{
    return MakeQuestionBox(owner, text, caption)->exec() == QMessageBox::Ok;
}

std::optional<std::string> QtPlatform::OpenFile(QWidget* owner, const OpenFileRequest& request)
{
    return Chosen(*MakeOpenFileDialog(owner, request));
}

std::optional<std::string> QtPlatform::SaveFile(QWidget* owner, const SaveFileRequest& request)
{
    return Chosen(*MakeSaveFileDialog(owner, request));
}

std::optional<std::string> QtPlatform::ChooseFolder(
    QWidget* owner, const Text& title, const std::string& folder)
{
    std::unique_ptr<QFileDialog> dialog = MakeFolderDialog(owner, title, folder);
    std::optional<std::string> chosen = Chosen(*dialog);
    while (chosen && chosen->size() > 1 && chosen->back() == '/')
        chosen->pop_back();
    return chosen;
}

std::optional<Text> QtPlatform::AskText(QWidget* owner, const Text& caption, const Text& label)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(
        owner, ToQString(caption), ToQString(label), QLineEdit::Normal, QString(), &accepted);
    if (!accepted)
        return std::nullopt;
    return FromQString(text);
}

void QtPlatform::PreviewPrint(
    QWidget* owner, const Text& title, const std::string& pdfPath, const Painter& paint)
{
    static PreviewPrintFunction* const preview = LoadPreviewPrint(QCoreApplication::applicationDirPath());
    if (preview == nullptr) {
        // The package always holds the module; without it the installation is broken.
        ShowMessage(owner, GBK("未找到打印组件，无法打印，请重新安装本软件。"), GBK("提示"));
        return;
    }
    preview(owner, ToQString(title), PathToQString(pdfPath), paint);
}

bool QtPlatform::OpenWithDesktop(const std::string& addressOrPath)
{
    const QString target = PathToQString(addressOrPath);
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    // False when no opener is installed (xdg-open on Linux) or it cannot start;
    // what the opener then does is not known here.
    return QDesktopServices::openUrl(url);
}

void QtPlatform::ShowPathMessage(
    QWidget* owner, const Text& text, const std::string& path, const Text& caption)
{
    MakePathMessageBox(owner, text, path, caption)->exec();
}

LocalClock QtPlatform::Now()
{
    return ReadLocalClock();
}

}  // namespace tolvane
