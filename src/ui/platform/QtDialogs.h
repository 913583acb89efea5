#pragma once

#include <memory>

#include "ui/platform/Platform.h"

class QFileDialog;
class QMessageBox;
class QString;

namespace tolvane {

// The message box and file dialogs of the desktop, built in one place so the
// screenshot tool shows exactly the ones the program runs.
// The application's name, the caption of a message box that has none of its
// own: the program's name as its About box and menu entry show it, whatever
// the executable is called.
QString ApplicationName();

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const Text& text, const Text& caption);
// The same box asking whether to go on: "确定" and "取消", "取消" the default.
std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* owner, const Text& text, const Text& caption);
std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const Platform::OpenFileRequest& request);
std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* owner, const Platform::SaveFileRequest& request);
// The folder chooser starts in `folder` (platform encoding) while it exists.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const Text& title, const std::string& folder);

}  // namespace tolvane
