#include "ui/platform/QtPlatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "ui/platform/FileFilter.h"
#include "ui/platform/QtText.h"

namespace tolvane {

void QtPlatform::ShowMessage(QWidget* owner, const Text& text, const Text& caption)
{
    const QString title = caption.empty() ? QCoreApplication::applicationName() : ToQString(caption);
    QMessageBox box(QMessageBox::NoIcon, title, ToDisplayText(text), QMessageBox::Ok, owner);
    // Messages quote file contents and paths; they must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> QtPlatform::OpenFile(QWidget* owner, const OpenFileRequest& request)
{
    const QString chosen = QFileDialog::getOpenFileName(
        owner, QString(), PathToQString(request.folder), ToQtFileFilter(request.filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return PathFromQString(chosen);
}

std::optional<std::string> QtPlatform::SaveFile(QWidget* owner, const SaveFileRequest& request)
{
    const QString chosen = QFileDialog::getSaveFileName(
        owner, ToQString(request.title), PathToQString(request.initialPath), ToQtFileFilter(request.filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return PathFromQString(chosen);
}

std::optional<std::string> QtPlatform::ChooseFolder(QWidget* owner, const Text& title, const std::string& folder)
{
    QString chosen = QFileDialog::getExistingDirectory(owner, ToQString(title), PathToQString(folder));
    if (chosen.isEmpty())
        return std::nullopt;
    while (chosen.size() > 1 && chosen.endsWith(QLatin1Char('/')))
        chosen.chop(1);
    return PathFromQString(chosen);
}

void QtPlatform::OpenWithDesktop(const std::string& addressOrPath)
{
    const QString target = PathToQString(addressOrPath);
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    // Like the shell's "open": the outcome is not reported.
    QDesktopServices::openUrl(url);
}

LocalClock QtPlatform::Now()
{
    return ReadLocalClock();
}

}  // namespace tolvane
